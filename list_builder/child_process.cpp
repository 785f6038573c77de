#include "child_process.h"

std::optional<std::string> ChildProcess::read_line() {
  std::size_t end;
  while ((end = buffer_.find('\n')) == std::string::npos) {
    if (!fill()) {
      if (buffer_.empty()) return std::nullopt;
      end = buffer_.size();
      buffer_.push_back('\n');
    }
  }
  std::string line = buffer_.substr(0, end);
  buffer_.erase(0, end + 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}
