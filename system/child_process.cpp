#include "child_process.h"

#include <utility>

namespace {

// Longer than a child's output takes to drain after it ends, far shorter than any time limit.
constexpr auto kOutputAfterEnd = std::chrono::seconds(3);

}  // namespace

bool ChildProcess::ended_long_ago() {
  const auto now = std::chrono::steady_clock::now();
  if (!ended_at_ && has_ended()) ended_at_ = now;
  return ended_at_ && now - *ended_at_ >= kOutputAfterEnd;
}

std::optional<std::string> ChildProcess::read_line() {
  std::size_t at;
  while ((at = buffer_.find('\n', taken_)) == std::string::npos) {
    // What was taken goes only before more is read, so that many short lines cost no more
    // than one long one.
    buffer_.erase(0, std::exchange(taken_, 0));
    const bool more = !over_cap_ && fill();
    if (more && output_read_ > output_cap_) {
      over_cap_ = true;
      end();
      buffer_.clear();
      return std::nullopt;
    }
    if (!more) {
      if (buffer_.empty()) return std::nullopt;
      at = buffer_.size();
      buffer_.push_back('\n');
    }
  }
  std::string line = buffer_.substr(taken_, at - taken_);
  taken_ = at + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}
