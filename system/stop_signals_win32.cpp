#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <iterator>
#include <mutex>

#include "stop_signals.h"

namespace {

// The console's handler runs on a thread of its own while the program goes on. It takes the lock
// and never gives it back, as the process ends with it: a file forgotten (to be renamed or
// closed) or a job closed meanwhile waits, so the handler never acts on a handle that was
// closed or on a file that became the list.
// A slot for each child that may run at once (the readers' and the check's), with room to spare.
CRITICAL_SECTION lock;
HANDLE jobs[40];
// Also read without the lock, which the handler may hold for good.
std::atomic<bool> ending = false;
HANDLE files[4];

// Called with the lock held.
void end_jobs() {
  for (HANDLE job : jobs)
    if (job != nullptr) TerminateJobObject(job, 1);
}

BOOL WINAPI on_stop(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  EnterCriticalSection(&lock);
  end_jobs();
  for (HANDLE file : files) {
    // Removed as the process ends and closes the handle.
    FILE_DISPOSITION_INFO dispose{TRUE};
    if (file != nullptr)
      SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose);
  }
  // The system's own handling then ends the process.
  return FALSE;
}

void install_once() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    InitializeCriticalSection(&lock);
    SetConsoleCtrlHandler(on_stop, TRUE);
  });
}

}  // namespace

int end_with_run(StopGroup group) {
  if (group == nullptr) return -1;
  install_once();
  EnterCriticalSection(&lock);
  int slot = -1;
  for (int i = 0; i < static_cast<int>(std::size(jobs)) && slot < 0; ++i) {
    if (jobs[i] != nullptr) continue;
    jobs[i] = group;
    slot = i;
  }
  if (ending) TerminateJobObject(group, 1);
  LeaveCriticalSection(&lock);
  return slot;
}

void forget_group(int slot) {
  if (slot < 0) return;
  EnterCriticalSection(&lock);
  jobs[slot] = nullptr;
  LeaveCriticalSection(&lock);
}

void end_children() {
  install_once();
  EnterCriticalSection(&lock);
  ending = true;
  end_jobs();
  LeaveCriticalSection(&lock);
}

bool run_is_ending() {
  return ending;
}

// A child of a job is ended with its job, which Windows does even in a read: none is left
// behind.
void leave_behind(StopGroup) {}

int children_held() {
  return 0;
}

void say_when_held(const char*) {}

int remove_with_run(StopFile file) {
  install_once();
  EnterCriticalSection(&lock);
  int slot = -1;
  for (int i = 0; i < static_cast<int>(std::size(files)) && slot < 0; ++i) {
    if (files[i] != nullptr) continue;
    files[i] = file;
    slot = i;
  }
  LeaveCriticalSection(&lock);
  return slot;
}

void forget_on_stop(int slot) {
  if (slot < 0) return;
  EnterCriticalSection(&lock);
  files[slot] = nullptr;
  LeaveCriticalSection(&lock);
}
