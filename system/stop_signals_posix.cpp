#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <mutex>

#include "stop_signals.h"

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler, which may only make async-signal-safe calls: plain values and paths
// copied when they are set. A slot for each child that may run at once (the readers' and the
// check's), with room to spare.
std::atomic<pid_t> child_groups[40];
std::atomic<bool> ending{false};
std::atomic<char*> files[4];
// Children left behind, and the line a stop prints when one of its children does not die.
std::atomic<pid_t> held[40];
const char* held_line = nullptr;
// Reads of a clip's own file, each counted until it ends: its socket's descriptor plus one, so
// that 0 is an empty slot.
std::atomic<int> reads[64];

void end_groups() {
  for (std::atomic<pid_t>& slot : child_groups)
    if (pid_t group = slot.load(); group > 0) kill(-group, SIGKILL);
}

// Whether the child has died, without reaping it; only calls the stop handler may make.
bool has_died(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
         info.si_pid != 0;
}

// Whether the process of a read is gone: its socket reads its end, or is no socket any more.
bool read_ended(int socket) {
  pollfd ended{socket, 0, 0};
  return poll(&ended, 1, 0) == 1 && (ended.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Closes the sockets of the reads that have ended, and gives how many have not.
int sweep_reads() {
  int counted = 0;
  for (std::atomic<int>& slot : reads) {
    int socket = slot.load();
    if (socket == 0) continue;
    // Taken out of the slot before it is closed: the stop handler never polls a closed socket.
    if (read_ended(socket - 1) && slot.compare_exchange_strong(socket, 0))
      close(socket - 1);
    else
      ++counted;
  }
  return counted;
}

// Whether a child ended by the stop, or left behind before, is still alive after the moments a
// child takes to die.
bool child_held_at_stop() {
  for (int step = 0; step < 20; ++step) {
    bool alive = false;
    for (std::atomic<pid_t>& slot : child_groups)
      if (pid_t pid = slot.load(); pid > 0 && !has_died(pid)) alive = true;
    for (std::atomic<pid_t>& slot : held)
      if (pid_t pid = slot.load(); pid > 0 && !has_died(pid)) alive = true;
    for (std::atomic<int>& slot : reads)
      if (int socket = slot.load(); socket > 0 && !read_ended(socket - 1)) alive = true;
    if (!alive) return false;
    const timespec pause{0, 10'000'000};
    nanosleep(&pause, nullptr);
  }
  return true;
}

void on_stop(int signal) {
  end_groups();
  for (std::atomic<char*>& file : files)
    if (char* path = file.load()) unlink(path);
  if (held_line != nullptr && child_held_at_stop()) {
    (void)!write(STDOUT_FILENO, "\n", 1);
    (void)!write(STDOUT_FILENO, held_line, strlen(held_line));
    (void)!write(STDOUT_FILENO, "\n", 1);
  }
  // Stopped by the signal itself, as the shell and the tests expect to see it.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void install() {
  for (int signal : kStopSignals) {
    struct sigaction old {};
    sigaction(signal, nullptr, &old);
    // A signal ignored from the start (nohup) stays ignored.
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = on_stop;
    sigemptyset(&action.sa_mask);
    for (int other : kStopSignals) sigaddset(&action.sa_mask, other);
    sigaction(signal, &action, nullptr);
  }
}

void install_once() {
  static std::once_flag installed;
  std::call_once(installed, install);
}

}  // namespace

int end_with_run(StopGroup process_group) {
  install_once();
  int taken = -1;
  for (int slot = 0; slot < static_cast<int>(std::size(child_groups)) && taken < 0; ++slot) {
    pid_t empty = 0;
    if (child_groups[slot].compare_exchange_strong(empty, process_group)) taken = slot;
  }
  // Looked at after the group is held: a stop that began before has ended the others already.
  if (ending) kill(-process_group, SIGKILL);
  return taken;
}

void forget_group(int slot) {
  if (slot >= 0) child_groups[slot] = 0;
}

void end_children() {
  install_once();
  ending = true;
  end_groups();
}

bool run_is_ending() {
  return ending;
}

void leave_behind(StopGroup group) {
  for (std::atomic<pid_t>& slot : held) {
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, group)) return;
  }
}

void count_read(StopRead read) {
  sweep_reads();
  for (std::atomic<int>& slot : reads) {
    int empty = 0;
    if (slot.compare_exchange_strong(empty, read + 1)) return;
  }
  // Every slot is held by a read that never ended: this one goes uncounted.
  close(read);
}

int reads_held() {
  int count = sweep_reads();
  for (std::atomic<pid_t>& slot : held) {
    const pid_t pid = slot.load();
    if (pid <= 0) continue;
    // Reaped once it has died, after which its number may be another's.
    if (waitpid(pid, nullptr, WNOHANG) != 0)
      slot = 0;
    else
      ++count;
  }
  return count;
}

void say_when_held(const char* line) {
  install_once();
  held_line = strdup(line);
}

int remove_with_run(StopFile path) {
  install_once();
  for (int slot = 0; slot < static_cast<int>(std::size(files)); ++slot) {
    if (files[slot].load() != nullptr) continue;
    files[slot] = strdup(path);
    return slot;
  }
  return -1;
}

void forget_on_stop(int slot) {
  if (slot < 0) return;
  // Taken out of the slot first: a signal in between finds the slot empty, never a freed path.
  free(files[slot].exchange(nullptr));
}
