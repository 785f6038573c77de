#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>

#include "forked_process.h"
#ifdef __linux__
#include <sys/prctl.h>
#endif

void leave_the_run(int keep, const sigset_t& mask) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  setpgid(0, 0);
  // The run's stop handler would end the run's children from here.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(signal, SIG_DFL);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  if (keep != 3) dup2(keep, 3);
#ifdef __linux__
  close_range(4, ~0U, 0);
#else
  for (int fd = 4, most = static_cast<int>(sysconf(_SC_OPEN_MAX)); fd < most; ++fd) close(fd);
#endif
  // A process left behind then holds no terminal or pipe of the run's.
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
  if (null > 2) close(null);
}
