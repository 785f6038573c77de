#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <mutex>

#include "console.h"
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
// Reads of a clip's own file on threads of their own, each counted by its event until it is
// set, and the line a stop prints while one has not returned.
HANDLE reads[64];
const char* held_line = nullptr;

// Called with the lock held.
void end_jobs() {
  for (HANDLE job : jobs)
    if (job != nullptr) TerminateJobObject(job, 1);
}

// Closes the events of the reads that have returned, and gives how many have not. Called with
// the lock held.
int sweep_reads() {
  int counted = 0;
  for (HANDLE& read : reads) {
    if (read == nullptr) continue;
    if (WaitForSingleObject(read, 0) == WAIT_OBJECT_0) {
      CloseHandle(read);
      read = nullptr;
    } else {
      ++counted;
    }
  }
  return counted;
}

// Whether a read has not returned after the moments a read that answers takes. Called with the
// lock held.
bool read_held_at_stop() {
  for (int step = 0; step < 20; ++step) {
    if (sweep_reads() == 0) return false;
    Sleep(10);
  }
  return true;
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
  // A thread held in a read keeps the process from ending until the read returns.
  if (held_line != nullptr && read_held_at_stop()) {
    console_print("");
    console_print(held_line);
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

void count_read(StopRead read) {
  install_once();
  EnterCriticalSection(&lock);
  sweep_reads();
  HANDLE* empty = std::find(std::begin(reads), std::end(reads), nullptr);
  if (empty != std::end(reads))
    *empty = read;
  else
    CloseHandle(read);  // every slot is held by a read that never returned: this one goes uncounted
  LeaveCriticalSection(&lock);
}

StopRead count_thread_read() {
  HANDLE returned = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE counted = nullptr;
  if (returned != nullptr && DuplicateHandle(GetCurrentProcess(), returned, GetCurrentProcess(),
                                             &counted, 0, FALSE, DUPLICATE_SAME_ACCESS))
    count_read(counted);
  return returned;
}

void end_thread_read(StopRead read) {
  if (read == nullptr) return;
  SetEvent(read);
  CloseHandle(read);
}

int reads_held() {
  install_once();
  EnterCriticalSection(&lock);
  const int held = sweep_reads();
  LeaveCriticalSection(&lock);
  return held;
}

void say_when_held(const char* line) {
  install_once();
  held_line = _strdup(line);
}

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
