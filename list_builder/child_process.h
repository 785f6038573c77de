#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A program started with its standard input on a pipe and its output and errors together on
// another, never through a shell. The child is always waited for.
class ChildProcess {
 public:
  // Starts `program` (on POSIX a bare name is looked up on PATH) with `args` after it.
  static std::expected<ChildProcess, std::string> start(const std::filesystem::path& program,
                                                        const std::vector<std::string>& args);
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ~ChildProcess();

  // Sends bytes to the child's input; false once the child no longer reads it.
  bool write(std::string_view bytes);
  // The next line of the child's output without its line end, or nothing at its end. Once the
  // time limit has passed without an answer, the child and what it started are ended.
  std::optional<std::string> read_line();
  // The time from now within which the child must have given all its output.
  void set_time_limit(std::chrono::milliseconds limit) {
    deadline_ = std::chrono::steady_clock::now() + limit;
  }
  // True when the child was ended for not answering in time.
  bool timed_out() const { return timed_out_; }
  // Ends the child's input: what was written is all it gets.
  void close_input();
  // Closes the child's input and output and waits for it to end.
  void finish();

 private:
  ChildProcess() = default;
  // Reads more output into buffer_; false at the end of it.
  bool fill();

  std::string buffer_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  bool timed_out_ = false;
#ifdef _WIN32
  void* job_ = nullptr;
  void* process_ = nullptr;
  void* input_ = nullptr;
  void* output_ = nullptr;
#else
  int pid_ = -1;
  int input_ = -1;
  int output_ = -1;
#endif
};
