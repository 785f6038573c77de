#pragma once

#include <string>
#include <string_view>

// Every line of the list ends in CR LF, as Windows tools expect.
inline constexpr std::string_view kLineEnd = "\r\n";

// Copies a list after its first line, ending every line in CR LF whether it ended in CR LF, LF
// or CR, piece by piece so that a long list is never held whole.
class LineCopier {
 public:
  // The copy of the next piece of the list.
  std::string copy(std::string_view piece);
  // The line end of a last line that had none.
  std::string finish() const;

 private:
  bool first_line_ = true;
  bool line_open_ = false;
  bool after_cr_ = false;
};
