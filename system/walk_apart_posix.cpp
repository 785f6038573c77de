#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <expected>
#include <functional>
#include <string_view>

#include "folder_entries.h"
#include "forked_process.h"
#include "stop_signals.h"
#include "test_pause.h"
#include "walk_apart.h"

namespace fs = std::filesystem;

namespace {

// The process that looks at the folders, from fork to its end: it does `work`, writing to the
// run on descriptor 3.
[[noreturn]] void look_apart(int output, pid_t run, const sigset_t& mask,
                             const std::function<void()>& work) {
  die_with(run);
  setpgid(0, 0);
  default_stop_signals();
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  keep_only(output);
  work();
  _exit(0);
}

// A process started by start_apart: its number, the end of its pipe the run reads, and its slot
// among the groups that end with the run.
struct Apart {
  pid_t pid = -1;
  int output = -1;
  int stop_slot = -1;
};

// Starts `work` in a process of its own (look_apart), in a group of its own that ends with the
// run; the run must have no other thread. Gives why where it cannot.
std::expected<Apart, std::string> start_apart(const std::function<void()>& work) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(std::string("pipe: ") + strerror(errno));
  // No signal reaches the process before its handlers are reset.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &old);
  const pid_t run = getpid();
  const pid_t pid = fork();
  if (pid == 0) look_apart(ends[1], run, old, work);
  const int fork_error = errno;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    return std::unexpected(std::string("fork: ") + strerror(fork_error));
  }
  // Its group from the start, so that ending the group ends it before it has made it itself.
  setpgid(pid, pid);
  return Apart{pid, ends[0], end_with_run(pid)};
}

// What the process gave within the limit.
enum class Heard { bytes, end, late, stop };

// Waits until `deadline` for the process's next bytes, added to `into`, or the end of its
// output; in short steps, so that a stop of the run is seen.
Heard hear(const Apart& apart, std::chrono::steady_clock::time_point deadline,
           const std::function<void(std::string_view)>& into) {
  char chunk[16 * 1024];
  for (;;) {
    if (run_is_ending()) return Heard::stop;
    if (std::chrono::steady_clock::now() >= deadline) return Heard::late;
    pollfd ready{apart.output, POLLIN, 0};
    const int polled = poll(&ready, 1, 100);
    if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
    const ssize_t n = read(apart.output, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Heard::end;
    into(std::string_view(chunk, static_cast<std::size_t>(n)));
    return Heard::bytes;
  }
}

// How the process ended, in words that follow "the process that lists the folders".
std::string ended_how(int status) {
  if (WIFSIGNALED(status))
    return "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "ended with status " + std::to_string(WEXITSTATUS(status));
}

// Reaps the process, ending it first where `end` is true; one that is not gone a few moments
// later, held in a look that never returns, is left behind to die once the look returns. Gives
// how it ended.
std::string reap_apart(Apart& apart, bool end) {
  close(apart.output);
  if (end) kill(-apart.pid, SIGKILL);
  std::string how;
  for (int step = 0; step < 1000 && how.empty(); ++step) {
    int status = 0;
    const pid_t reaped = waitpid(apart.pid, &status, WNOHANG);
    if (reaped == apart.pid) how = ended_how(status);
    if (reaped < 0 && errno != EINTR) how = "ended";
    if (how.empty()) usleep(1000);
  }
  if (how.empty()) {
    kill(-apart.pid, SIGKILL);
    leave_behind(apart.pid);
    how = "stopped answering";
  }
  forget_group(apart.stop_slot);
  apart = Apart{};
  return how;
}

}  // namespace

FolderWalkApart::FolderWalkApart(const fs::path& folder, std::chrono::milliseconds limit)
    : stream_(folder), limit_(limit) {
  std::expected<Apart, std::string> started = start_apart([&] {
    send_walk(
        folder, [](std::string_view bytes) { return write_all(3, bytes); },
        [](const fs::path&) {
          test_only_hold("KESTRUNE_TEST_ONLY_WALK_HOLD");
          if (test_only_failure("KESTRUNE_TEST_ONLY_WALK_FAILURE")) raise(SIGKILL);
        });
  });
  if (!started) {
    fault_ = WalkFault{folder, false, "could not start (" + started.error() + ")"};
    return;
  }
  pid_ = started->pid;
  output_ = started->output;
  stop_slot_ = started->stop_slot;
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
  const Heard heard =
      hear(Apart{pid_, output_, stop_slot_}, std::chrono::steady_clock::now() + limit_,
           [&](std::string_view bytes) { stream_.add(bytes); });
  if (heard == Heard::bytes) return true;
  const std::string how = finish(heard != Heard::end);
  if (heard == Heard::late)
    fault_ = WalkFault{stream_.listing(), true, {}};
  else if (heard == Heard::stop)
    fault_ = WalkFault{stream_.listing(), false, "was ended with the run"};
  else
    // The stream ended before the walk did.
    fault_ = WalkFault{stream_.listing(), false, how};
  return false;
}

std::string FolderWalkApart::finish(bool end) {
  Apart apart{pid_, output_, stop_slot_};
  pid_ = output_ = stop_slot_ = -1;
  return reap_apart(apart, end);
}

const std::vector<UnreadFolder>& FolderWalkApart::unread() const {
  return stream_.unread();
}

const PassedOver& FolderWalkApart::passed_over() const {
  return stream_.passed_over();
}

std::optional<bool> is_folder_within(const fs::path& path, std::chrono::milliseconds limit) {
  std::expected<Apart, std::string> started =
      start_apart([&] { write_all(3, is_folder(path) ? "y" : "n"); });
  // Where no process can look, the run looks itself.
  if (!started) return is_folder(path);
  std::string answer;
  const Heard heard = hear(*started, std::chrono::steady_clock::now() + limit,
                           [&](std::string_view bytes) { answer += bytes; });
  reap_apart(*started, heard != Heard::bytes);
  if (heard != Heard::bytes) return std::nullopt;
  return answer == "y";
}
