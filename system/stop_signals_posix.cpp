#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "stop_signals.h"

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler, which may only make async-signal-safe calls: plain values and paths
// copied when they are set.
std::atomic<pid_t> child_group{0};
std::atomic<char*> files[4];

void on_stop(int signal) {
  if (pid_t group = child_group.load(); group > 0) kill(-group, SIGKILL);
  for (std::atomic<char*>& file : files)
    if (char* path = file.load()) unlink(path);
  // Stopped by the signal itself, as the shell and the tests expect to see it.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void install_once() {
  static bool installed = false;
  if (installed) return;
  installed = true;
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

}  // namespace

void end_with_run(StopGroup process_group) {
  install_once();
  child_group = process_group;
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
