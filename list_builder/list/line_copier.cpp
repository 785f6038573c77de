/*
 * Turns line ends into CR LF with flags kept between copy calls, so a piece may end between a CR
 * and its LF.
 */
#include "line_copier.h"

#include <utility>

std::string LineCopier::copy(std::string_view piece) {
  std::string out;
  out.reserve(piece.size() + piece.size() / 32);
  for (char c : piece) {
    bool after_cr = std::exchange(after_cr_, false);
    if (c == '\n' && after_cr) continue;  // the LF of a CR LF
    if (c == '\r' || c == '\n') {
      // The first line's own end is dropped too: "a\r\nb\n" gives "b\r\n".
      if (!first_line_) out += kLineEnd;
      first_line_ = false;
      line_open_ = false;
      after_cr_ = c == '\r';
    } else if (!first_line_) {
      out += c;
      line_open_ = true;
    }
  }
  return out;
}

// Call after the last piece; adds nothing when the text ended in a line end.
std::string LineCopier::finish() const {
  return line_open_ ? std::string(kLineEnd) : std::string();
}
