#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "child_process.h"
#include "stop_signals.h"

namespace {

// How long a child that was ended is waited for before it is left behind: a process that can
// die is gone within moments.
constexpr auto kEndedChildWait = std::chrono::seconds(5);

std::string system_error(const char* call, int error) {
  return std::string(call) + ": " + std::strerror(error);
}

void close_all(std::initializer_list<int> fds) {
  for (int fd : fds) close(fd);
}

// The child's ends of its pipes: its input, its output (errors too), the report of a failed exec.
struct ChildEnds {
  int input, output, report;
};

// The child's side of a start, from fork to exec: only calls that are safe in the child of a
// process with threads.
[[noreturn]] void become_child(const ChildEnds& ends, [[maybe_unused]] pid_t parent,
                               const sigset_t& mask, char* const* argv) {
#ifdef __linux__
  // Ended by the kernel when the thread that started it ends, however the run ends (kill -9
  // too): each thread that starts a child waits for its end before it ends itself.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
#endif
  // A group of its own, so that it is ended with whatever it starts.
  setpgid(0, 0);
  dup2(ends.input, 0);
  dup2(ends.output, 1);
  // Errors on the output too, where they tell why the child gave no answer.
  dup2(ends.output, 2);
  // The signals that this program handles or ignores get their defaults back, as any program
  // started from a shell has them (a signal ignored from the start, as under nohup, stays so).
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    if (action.sa_handler != SIG_IGN || signal == SIGPIPE) ::signal(signal, SIG_DFL);
  }
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  execvp(argv[0], argv);
  int error = errno;
  (void)!write(ends.report, &error, sizeof error);
  _exit(127);
}

// The error number of a failed exec that the child reported, or 0 once it ran the program.
int exec_error(int report) {
  int error = 0;
  ssize_t n;
  while ((n = read(report, &error, sizeof error)) < 0 && errno == EINTR) {
  }
  return n == sizeof error ? error : 0;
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

  // The child's input and output, and a pipe on which it reports a failed exec.
  int in[2], out[2], report[2];
  if (pipe2(in, O_CLOEXEC) != 0) return std::unexpected(system_error("pipe", errno));
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0) {
    int error = errno;
    close_all({in[0], in[1], out[0], out[1]});
    return std::unexpected(system_error("pipe", error));
  }

  std::string name = program.string();
  std::vector<std::string> copies = args;
  std::vector<char*> argv{name.data()};
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // No signal reaches the child before its handlers are reset, nor this thread meanwhile.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) become_child({in[0], out[1], report[1]}, parent, old, argv.data());
  int error = pid < 0 ? errno : 0;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  close_all({in[0], out[1], report[1]});
  if (pid > 0) error = exec_error(report[0]);
  close(report[0]);
  if (pid > 0 && error != 0)
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  if (error != 0) {
    close_all({in[1], out[0]});
    return std::unexpected(system_error(pid < 0 ? "fork" : "execvp", error));
  }
  ChildProcess child;
  child.pid_ = pid;
  child.input_ = in[1];
  child.output_ = out[0];
  // The child is in a group of its own, which Ctrl+C at the terminal does not reach.
  child.stop_slot_ = end_with_run(pid);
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
      stop_slot_(std::exchange(other.stop_slot_, -1)),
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
    // A child ended with the run may not die (in a read that never returns): it is not
    // waited for.
    if (polled == 0 && (ended_long_ago() || run_is_ending())) return false;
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
    if (past_deadline() || run_is_ending()) {
      timed_out_ = true;
      break;
    }
    usleep(5000);
  }
  end();
  // A child in a read that never returns (a share that stopped answering) cannot die, however
  // it is ended: it is given a few seconds, then left behind to die once its read returns.
  const auto given_up = std::chrono::steady_clock::now() + kEndedChildWait;
  while (!has_ended()) {
    if (std::chrono::steady_clock::now() >= given_up || run_is_ending()) {
      // It was sent its end, which takes it once its read returns; it is reaped after that
      // (reads_held), and its number stays its own until then.
      timed_out_ = true;
      forget_group(std::exchange(stop_slot_, -1));
      leave_behind(std::exchange(pid_, -1));
      return;
    }
    usleep(5000);
  }
  // Forgotten before it is reaped, after which its number may be another's.
  forget_group(std::exchange(stop_slot_, -1));
  pid_t pid = std::exchange(pid_, -1);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}
