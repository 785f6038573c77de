#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstring>
#include <string_view>

#include "stop_signals.h"
#include "test_pause.h"
#include "walk_apart.h"

namespace fs = std::filesystem;

namespace {

// Writes all of `bytes` to the run; false once it no longer reads them.
bool send_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(3, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The walking process, from fork to its end. It holds none of the run's files, pipes or
// terminal, since one left behind in a listing that never returns would hold them as long.
[[noreturn]] void walk_apart(int output, const fs::path& folder, const sigset_t& mask) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  setpgid(0, 0);
  // The run's stop handler would end the run's children from here.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(signal, SIG_DFL);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  if (output != 3) dup2(output, 3);
#ifdef __linux__
  close_range(4, ~0U, 0);
#else
  for (int fd = 4, most = static_cast<int>(sysconf(_SC_OPEN_MAX)); fd < most; ++fd) close(fd);
#endif
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
  if (null > 2) close(null);
  send_walk(folder, send_all, [](const fs::path&) {
    test_only_hold("KESTRUNE_TEST_ONLY_WALK_HOLD");
    if (test_only_failure("KESTRUNE_TEST_ONLY_WALK_FAILURE")) raise(SIGKILL);
  });
  _exit(0);
}

// How the walking process ended, in words that follow "the process that lists the folders".
std::string ended_how(int status) {
  if (WIFSIGNALED(status))
    return "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

FolderWalkApart::FolderWalkApart(const fs::path& folder, std::chrono::milliseconds limit)
    : stream_(folder), limit_(limit) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    fault_ = WalkFault{folder, false, std::string("could not start (pipe: ") +
                                          std::strerror(errno) + ")"};
    return;
  }
  // No signal reaches the process before its handlers are reset.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &old);
  const pid_t pid = fork();
  if (pid == 0) walk_apart(ends[1], folder, old);
  const int fork_error = errno;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    fault_ = WalkFault{folder, false,
                       std::string("could not start (fork: ") + std::strerror(fork_error) + ")"};
    return;
  }
  // Its group from the start, so that ending the group ends it before it has made it itself.
  setpgid(pid, pid);
  pid_ = pid;
  output_ = ends[0];
  stop_slot_ = end_with_run(pid);
}

FolderWalkApart::~FolderWalkApart() {
  if (pid_ > 0) finish(true);
}

std::optional<FoundFile> FolderWalkApart::next() {
  for (;;) {
    if (std::optional<FoundFile> file = stream_.next()) return file;
    if (fault_ || pid_ <= 0) return std::nullopt;
    if (stream_.damaged()) {
      finish(true);
      fault_ = WalkFault{stream_.listing(), false, "told what no walk tells"};
      return std::nullopt;
    }
    if (stream_.ended()) {
      finish(false);
      return std::nullopt;
    }
    if (!receive()) return std::nullopt;
  }
}

bool FolderWalkApart::receive() {
  const auto deadline = std::chrono::steady_clock::now() + limit_;
  char chunk[16 * 1024];
  for (;;) {
    if (run_is_ending()) {
      finish(true);
      fault_ = WalkFault{stream_.listing(), false, "was ended with the run"};
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      finish(true);
      fault_ = WalkFault{stream_.listing(), true, {}};
      return false;
    }
    pollfd ready{output_, POLLIN, 0};
    // In short steps, so that a stop of the run is seen.
    const int polled = poll(&ready, 1, 100);
    if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
    const ssize_t n = read(output_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      stream_.add(std::string_view(chunk, static_cast<std::size_t>(n)));
      return true;
    }
    // The stream ended before the walk did.
    fault_ = WalkFault{stream_.listing(), false, finish(false)};
    return false;
  }
}

std::string FolderWalkApart::finish(bool end) {
  close(output_);
  output_ = -1;
  if (end) kill(-pid_, SIGKILL);
  std::string how;
  for (int step = 0; step < 1000 && how.empty(); ++step) {
    int status = 0;
    const pid_t reaped = waitpid(pid_, &status, WNOHANG);
    if (reaped == pid_) how = ended_how(status);
    if (reaped < 0 && errno != EINTR) how = "ended";
    if (how.empty()) usleep(1000);
  }
  if (how.empty()) {
    // Held in a listing that never returns: it dies once the listing returns.
    kill(-pid_, SIGKILL);
    leave_behind(pid_);
    how = "stopped answering";
  }
  forget_group(stop_slot_);
  pid_ = -1;
  return how;
}

const std::vector<UnreadFolder>& FolderWalkApart::unread() const {
  return stream_.unread();
}

const PassedOver& FolderWalkApart::passed_over() const {
  return stream_.passed_over();
}
