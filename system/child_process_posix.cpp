#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "child_process.h"
#include "stop_signals.h"

extern char** environ;

namespace {

std::string system_error(const char* call, int error) {
  return std::string(call) + ": " + std::strerror(error);
}

// Milliseconds left until the deadline for poll(), or -1 (no limit).
int poll_time(const std::optional<std::chrono::steady_clock::time_point>& deadline) {
  if (!deadline) return -1;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      *deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 60000));
}

}  // namespace

std::expected<ChildProcess, std::string> ChildProcess::start(const std::filesystem::path& program,
                                                             const std::vector<std::string>& args) {
  // A child that stops reading must show up as a failed write here, not end this program.
  signal(SIGPIPE, SIG_IGN);

  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return std::unexpected(system_error("pipe", errno));
  if (pipe2(out, O_CLOEXEC) != 0) {
    int error = errno;
    close(in[0]);
    close(in[1]);
    return std::unexpected(system_error("pipe", error));
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // Errors on the output too, where they tell why the child gave no answer.
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);

  // The child gets the default SIGPIPE back, as any program started from a shell has it, and
  // a process group of its own, so that it can be ended with whatever it started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t pid;
  int error = posix_spawnp(&pid, name.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(in[0]);
  close(out[1]);
  if (error != 0) {
    close(in[1]);
    close(out[0]);
    return std::unexpected(system_error("posix_spawnp", error));
  }
  // The child is in a group of its own, which Ctrl+C at the terminal does not reach.
  end_with_run(pid);
  ChildProcess child;
  child.pid_ = pid;
  child.input_ = in[1];
  child.output_ = out[0];
  return child;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : buffer_(std::move(other.buffer_)),
      taken_(other.taken_),
      output_read_(other.output_read_),
      output_cap_(other.output_cap_),
      over_cap_(other.over_cap_),
      deadline_(other.deadline_),
      timed_out_(other.timed_out_),
      pid_(std::exchange(other.pid_, -1)),
      input_(std::exchange(other.input_, -1)),
      output_(std::exchange(other.output_, -1)) {}

ChildProcess::~ChildProcess() {
  finish();
}

bool ChildProcess::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(input_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool ChildProcess::fill() {
  char chunk[4096];
  for (;;) {
    // Looked at before every read, so that a child that never stops printing is ended too.
    if (past_deadline()) {
      timed_out_ = true;
      end();
      return false;
    }
    pollfd ready{output_, POLLIN, 0};
    // In short steps, so that a child that has ended is seen to have ended even while a process
    // it left behind holds its output open.
    const int wait = poll_time(deadline_);
    int polled = poll(&ready, 1, wait < 0 ? 100 : std::min(wait, 100));
    if (polled < 0 && errno == EINTR) continue;
    if (polled == 0 && ended_long_ago()) return false;
    if (polled == 0) continue;
    ssize_t n = ::read(output_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    output_read_ += static_cast<std::size_t>(n);
    return true;
  }
}

bool ChildProcess::has_ended() {
  if (pid_ <= 0) return true;
  // Not reaped, so that the group keeps its number until finish() ends what is left in it.
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid != 0;
}

void ChildProcess::end() {
  if (pid_ > 0) kill(-pid_, SIGKILL);
}

void ChildProcess::close_input() {
  if (input_ >= 0) close(std::exchange(input_, -1));
}

void ChildProcess::finish() {
  close_input();
  if (output_ >= 0) close(std::exchange(output_, -1));
  if (pid_ <= 0) return;
  // Waited for without reaping, so that the group keeps its number while whatever the child
  // left running in it is ended.
  siginfo_t info{};
  for (;;) {
    info.si_pid = 0;
    int waited = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    if (waited < 0 && errno == EINTR) continue;
    if (waited < 0 || info.si_pid != 0) break;
    if (past_deadline()) {
      timed_out_ = true;
      break;
    }
    usleep(5000);
  }
  end();
  pid_t pid = std::exchange(pid_, -1);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  end_with_run(0);
}
