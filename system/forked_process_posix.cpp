/*
 * Cuts a forked child loose from the descriptors and signal handlers it inherited, and on Linux
 * ties its life to its parent's.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "forked_process.h"
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>

void keep_only(int kept) {
  // Comes before the closing, which would otherwise take a `kept` above 3 with it.
  if (kept != 3) dup2(kept, 3);
#ifdef __linux__
  close_range(4, ~0U, 0);
#else
  for (int fd = 4, most = static_cast<int>(sysconf(_SC_OPEN_MAX)); fd < most; ++fd) close(fd);
#endif
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
  // If one of 0 to 2 was closed, `null` took that number and must stay open.
  if (null > 2) close(null);
}

void default_stop_signals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(signal, SIG_DFL);
}

void die_with(pid_t parent) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have ended before the death signal was asked for.
  if (getppid() != parent) _exit(1);
#else
  (void)parent;
#endif
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    // Under SIGPIPE's default action a broken pipe ends the process before this test.
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}
