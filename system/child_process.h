#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A program started with its standard input on a pipe and its output and errors together on
// another, never through a shell. The child is always waited for, within its time limit.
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
  // time limit has passed, however much or little the child prints, or once its output runs
  // past the cap, the child and what it started are ended.
  std::optional<std::string> read_line();
  // The most output the child may give; past it, it is ended.
  void set_output_cap(std::size_t bytes) { output_cap_ = bytes; }
  // True when the child was ended for giving more output than the cap.
  bool over_cap() const { return over_cap_; }
  // The time from now within which the child must have given all its output.
  void set_time_limit(std::chrono::milliseconds limit) {
    deadline_ = std::chrono::steady_clock::now() + limit;
  }
  // True when the child was ended for not answering in time.
  bool timed_out() const { return timed_out_; }
  // Ends the child's input: what was written is all it gets.
  void close_input();
  // Closes the child's input and output and waits for it to end, until the time limit; a
  // child that has not ended by then is ended with what it started, and counts as timed out.
  // One that still has not ended a few seconds after that, as one in a read that never
  // returns, is left behind (stop_signals.h) and counts as timed out.
  void finish();

 private:
  ChildProcess() = default;
  // Reads more output into buffer_; false at the end of it.
  bool fill();
  // Ends the child and whatever it started.
  void end();
  // True once the child itself has ended, whoever else still holds its output open.
  bool has_ended();
  // True once the child has been seen ended for a few seconds: its output is read no further,
  // as a process it left behind (a crash handler, a program it started) may hold it open for
  // as long as that runs.
  bool ended_long_ago();
  // True once the deadline has passed.
  bool past_deadline() const { return deadline_ && std::chrono::steady_clock::now() >= *deadline_; }

  std::string buffer_;
  std::size_t taken_ = 0;  // the lines at the start of buffer_ that were already given
  std::size_t output_read_ = 0;
  std::size_t output_cap_ = SIZE_MAX;
  bool over_cap_ = false;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  bool timed_out_ = false;
  std::optional<std::chrono::steady_clock::time_point> ended_at_;
  int stop_slot_ = -1;  // where the stop path holds the child's group (stop_signals.h)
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
