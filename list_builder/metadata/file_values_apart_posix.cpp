#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "exiftool_reader.h"
#include "file_values.h"
#include "file_values_apart.h"
#include "file_values_text.h"
#include "forked_process.h"
#include "stop_signals.h"
#include "test_pause.h"

namespace {

// Far more than the few lines of values.
constexpr std::size_t kValuesCap = 64 * 1024;

// The reading process, from fork to its end: it holds none of the run's files or pipes (an
// ExifTool's input held open here would never end), reads the file and writes the values.
[[noreturn]] void read_apart(int values, ClipTags tags, const std::filesystem::path& file,
                             const FrameRate& rate, const sigset_t& mask) {
  leave_the_run(values, mask);
  test_only_pause("KESTRUNE_TEST_ONLY_FILE_READ_PAUSE_MS");
  add_file_values(tags, file, rate);
  const std::string text = file_values_text(tags);
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(3, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(1);
    done += static_cast<std::size_t>(n);
  }
  _exit(0);
}

// What the reading process wrote until it ended, or nothing when it did not end in time.
std::optional<std::string> values_until(int values,
                                        std::chrono::steady_clock::time_point deadline) {
  std::string text;
  char chunk[4096];
  for (;;) {
    if (std::chrono::steady_clock::now() >= deadline || run_is_ending()) return std::nullopt;
    pollfd ready{values, POLLIN, 0};
    // In short steps, so that a stop of the run is seen.
    const int polled = poll(&ready, 1, 100);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) continue;
    const ssize_t n = read(values, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || text.size() > kValuesCap) return text;
    text.append(chunk, static_cast<std::size_t>(n));
  }
}

// Reaps the reading process once it ends; one that is not gone a few moments after its end
// was sent (its read never returns) is left behind, to die once its read returns.
void reap(pid_t pid, bool answered) {
  // One that answered is ending already, within moments that each clip would wait for.
  if (!answered) kill(-pid, SIGKILL);
  for (int step = 0; step < 1000; ++step) {
    const pid_t reaped = waitpid(pid, nullptr, WNOHANG);
    if (reaped == pid || (reaped < 0 && errno != EINTR)) return;
    usleep(1000);
  }
  kill(-pid, SIGKILL);
  leave_behind(pid);
}

}  // namespace

bool add_file_values_within(ClipTags& tags, const std::filesystem::path& file,
                            const FrameRate& rate, std::chrono::milliseconds limit) {
  if (!reads_file(tags, file, rate)) return true;
#if defined(__SANITIZE_ADDRESS__)
  // GCC 12's AddressSanitizer does not hold its allocator across fork, so a process forked
  // while another reader allocates can hang in its first allocation: a build with it reads the
  // file in the reader's own thread, without a limit.
  (void)limit;
  add_file_values(tags, file, rate);
  return true;
#endif
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int pipe_ends[2];
  // Nothing once the file has not answered in time; empty where no process could read it.
  std::optional<std::string> text = "";
  if (pipe2(pipe_ends, O_CLOEXEC) == 0) {
    // No signal reaches the process before its handlers are reset, nor this thread meanwhile.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    const pid_t pid = fork();
    if (pid == 0) read_apart(pipe_ends[1], tags, file, rate, old);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    close(pipe_ends[1]);
    if (pid > 0) {
      const int slot = end_with_run(pid);
      text = values_until(pipe_ends[0], deadline);
      reap(pid, text.has_value());
      forget_group(slot);
    }
    close(pipe_ends[0]);
  }
  if (text && take_file_values(*text, tags)) return true;
  // A process that could not be started, or that ended without its values (a reader that
  // crashed on a damaged file), is not read in any other way: the clip keeps ExifTool's values.
  file_values_unread(tags, file, rate,
                     text ? std::string("Kestrune's reading of it stopped")
                          : "it did not answer within " + limit_text(limit));
  return text.has_value();
}
