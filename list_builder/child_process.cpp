/*
 * Cuts the child's output into lines: fill() adds to buffer_ until it holds a line feed, and what
 * follows that line stays for the next call.
 */
#include "child_process.h"

std::optional<std::string> ChildProcess::read_line() {
  std::size_t at;
  while ((at = buffer_.find('\n')) == std::string::npos) {
    const bool more = !over_cap_ && fill();
    if (more && output_read_ > output_cap_) {
      over_cap_ = true;
      end();
      buffer_.clear();
      return std::nullopt;
    }
    if (!more) {
      if (buffer_.empty()) return std::nullopt;
      // A last line without a line end is given one, so that it is cut off like the others.
      at = buffer_.size();
      buffer_.push_back('\n');
    }
  }
  std::string line = buffer_.substr(0, at);
  buffer_.erase(0, at + 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}
