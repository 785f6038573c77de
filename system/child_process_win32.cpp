#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "child_process.h"
#include "command_line.h"
#include "path_text.h"
#include "stop_signals.h"
#include "test_pause.h"
#include "windows_text.h"

namespace {

std::string last_error(std::string_view call) {
  return windows_error(call, GetLastError());
}

void close_handle(void*& handle) {
  if (handle != nullptr) CloseHandle(std::exchange(handle, nullptr));
}

// A pipe whose ends no child inherits until its start makes the child's end inheritable.
bool make_pipe(HANDLE& read, HANDLE& write) {
  return CreatePipe(&read, &write, nullptr, 0);
}

// Held from the moment a child's ends of its pipes may be inherited until they are closed here,
// so that a child started at the same time by another thread never inherits them: it would hold
// the other child's input and output open for as long as it runs.
std::mutex starting;

// A job that ends everything in it when its last handle closes, which the system does as the run
// ends in whatever way, a kill included; nothing when the system does not allow one.
HANDLE kill_on_close_job() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
}

// The attributes that make a child start inside `job` (Windows 10 and later).
class JobAttribute {
 public:
  explicit JobAttribute(HANDLE& job) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    bytes_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(bytes_.data());
    if (!InitializeProcThreadAttributeList(list_, 1, 0, &size)) {
      list_ = nullptr;
      return;
    }
    if (!UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_JOB_LIST, &job, sizeof job,
                                   nullptr, nullptr)) {
      const DWORD error = GetLastError();
      DeleteProcThreadAttributeList(std::exchange(list_, nullptr));
      SetLastError(error);
    }
  }
  JobAttribute(const JobAttribute&) = delete;
  JobAttribute& operator=(const JobAttribute&) = delete;
  ~JobAttribute() {
    if (list_ != nullptr) DeleteProcThreadAttributeList(list_);
  }
  // Nothing when the attributes could not be made: GetLastError says why.
  LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_; }

 private:
  std::vector<char> bytes_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

}  // namespace

std::expected<ChildProcess, std::string> ChildProcess::start(const std::filesystem::path& program,
                                                             const std::vector<std::string>& args) {
  HANDLE in_read, in_write, out_read, out_write;
  if (!make_pipe(in_read, in_write)) return std::unexpected(last_error("CreatePipe"));
  if (!make_pipe(out_read, out_write)) {
    std::string error = last_error("CreatePipe");
    CloseHandle(in_read);
    CloseHandle(in_write);
    return std::unexpected(error);
  }
  // The child is born inside its job, so that no moment exists at which it, or what it starts in
  // turn (the Windows ExifTool starts its Perl), runs outside one: a run that ends while the
  // child starts, killed or stopped by Ctrl+C, closes the job and so ends the child too.
  HANDLE job = kill_on_close_job();
  std::string error = job == nullptr ? last_error("CreateJobObjectW") : "";
  std::optional<JobAttribute> attribute;
  if (job != nullptr) {
    attribute.emplace(job);
    if (attribute->list() == nullptr) error = last_error("UpdateProcThreadAttribute");
  }
  if (!error.empty()) {
    if (job != nullptr) CloseHandle(job);
    for (HANDLE handle : {in_read, in_write, out_read, out_write}) CloseHandle(handle);
    return std::unexpected(error);
  }
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = in_read;
  startup.StartupInfo.hStdOutput = out_write;
  // Errors on the output too, where they tell why the child gave no answer.
  startup.StartupInfo.hStdError = out_write;
  startup.lpAttributeList = attribute->list();

  // The program is named outright, never found through a shell (no "cmd /c"), so no character
  // of an argument is ever taken for a command.
  std::vector<std::string> argv{path_text(program)};
  argv.insert(argv.end(), args.begin(), args.end());
  std::wstring command_line = wide_text(windows_command_line(argv));
  PROCESS_INFORMATION process{};
  std::unique_lock lock(starting);
  SetHandleInformation(in_read, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  SetHandleInformation(out_write, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  const bool started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                      EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                      &startup.StartupInfo, &process);
  if (!started) error = last_error("CreateProcessW");
  CloseHandle(in_read);
  CloseHandle(out_write);
  lock.unlock();
  if (!started) {
    CloseHandle(job);
    CloseHandle(in_write);
    CloseHandle(out_read);
    return std::unexpected(error);
  }
  CloseHandle(process.hThread);
  test_only_hold("KESTRUNE_TEST_ONLY_HELD_START");
  ChildProcess child;
  child.job_ = job;
  child.stop_slot_ = end_with_run(job);
  child.process_ = process.hProcess;
  child.input_ = in_write;
  child.output_ = out_read;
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
      job_(std::exchange(other.job_, nullptr)),
      process_(std::exchange(other.process_, nullptr)),
      input_(std::exchange(other.input_, nullptr)),
      output_(std::exchange(other.output_, nullptr)) {}

ChildProcess::~ChildProcess() {
  finish();
}

bool ChildProcess::write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (input_ == nullptr ||
        !WriteFile(input_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

bool ChildProcess::fill() {
  char chunk[4096];
  // An anonymous pipe cannot be waited on with a time limit: it is looked into until output
  // arrives, the child ends (which breaks the pipe, the end of its output, unless something it
  // left behind holds the pipe open: then a few seconds later) or time runs out,
  // which is looked at before every read, so that a child that never stops printing is ended.
  for (;;) {
    if (past_deadline()) {
      timed_out_ = true;
      end();
      return false;
    }
    DWORD available = 0;
    if (output_ == nullptr || !PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr))
      return false;
    if (available > 0) break;
    if (ended_long_ago()) return false;
    Sleep(5);
  }
  DWORD read = 0;
  if (!ReadFile(output_, chunk, sizeof chunk, &read, nullptr) || read == 0) return false;
  buffer_.append(chunk, read);
  output_read_ += read;
  return true;
}

bool ChildProcess::has_ended() {
  return process_ == nullptr || WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
}

void ChildProcess::end() {
  if (process_ == nullptr) return;
  if (!TerminateJobObject(job_, 1)) TerminateProcess(process_, 1);
}

void ChildProcess::close_input() {
  close_handle(input_);
}

void ChildProcess::finish() {
  close_input();
  close_handle(output_);
  if (process_ != nullptr) {
    DWORD left = INFINITE;
    if (deadline_) {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
          *deadline_ - std::chrono::steady_clock::now());
      left = static_cast<DWORD>(std::max<std::int64_t>(ms.count(), 0));
    }
    if (WaitForSingleObject(process_, left) == WAIT_TIMEOUT) {
      timed_out_ = true;
      end();
      // A process being ended goes within moments; the wait stays bounded all the same.
      WaitForSingleObject(process_, 10000);
    }
    close_handle(process_);
  }
  // Closing the job ends whatever the child left running in it.
  forget_group(std::exchange(stop_slot_, -1));
  close_handle(job_);
}
