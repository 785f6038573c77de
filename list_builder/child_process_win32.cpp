/*
 * Runs a child process on Windows over two anonymous pipes, one for its input and one for its
 * output. start() makes the pipes, hands the child its ends and keeps the others in the object;
 * write() and fill() then block on those until the child reads, writes or goes away. finish(),
 * which the destructor calls too, closes the pipes and waits for the child.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <utility>

#include "child_process.h"
#include "command_line.h"
#include "path_text.h"
#include "windows_text.h"

namespace {

std::string last_error(std::string_view call) {
  return windows_error(call, GetLastError());
}

// The handle is set to null as it is closed, so close_input() and finish() can be called again
// without closing it twice.
void close_handle(void*& handle) {
  if (handle != nullptr) CloseHandle(std::exchange(handle, nullptr));
}

// A pipe of which only the child's end, the read end when `child_reads`, is inherited.
bool make_pipe(HANDLE& read, HANDLE& write, bool child_reads) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  if (!CreatePipe(&read, &write, &inherit, 0)) return false;
  // CreatePipe makes both ends inheritable, so the parent's is taken back here. A child that
  // inherited the write end of its own input would hold it open and never see that input end.
  SetHandleInformation(child_reads ? write : read, HANDLE_FLAG_INHERIT, 0);
  return true;
}

}  // namespace

std::expected<ChildProcess, std::string> ChildProcess::start(const std::filesystem::path& program,
                                                             const std::vector<std::string>& args) {
  HANDLE in_read, in_write, out_read, out_write;
  if (!make_pipe(in_read, in_write, true)) return std::unexpected(last_error("CreatePipe"));
  if (!make_pipe(out_read, out_write, false)) {
    // The error is read before the CloseHandle calls, which may replace the thread's last error.
    std::string error = last_error("CreatePipe");
    CloseHandle(in_read);
    CloseHandle(in_write);
    return std::unexpected(error);
  }
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE null = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            OPEN_EXISTING, 0, nullptr);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read;
  startup.hStdOutput = out_write;
  startup.hStdError = null;

  // The program is named outright, never found through a shell (no "cmd /c"), so no character
  // of an argument is ever taken for a command.
  std::vector<std::string> argv{path_text(program)};
  argv.insert(argv.end(), args.begin(), args.end());
  // CreateProcessW may write into the command line it is given, so it gets the buffer of a string
  // of its own.
  std::wstring command_line = wide_text(windows_command_line(argv));
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                      0, nullptr, nullptr, &startup, &process);
  std::string error = started ? "" : last_error("CreateProcessW");
  // The child has its own copies of these ends. While the parent held out_write open, ReadFile
  // would go on waiting after the child had ended.
  CloseHandle(in_read);
  CloseHandle(out_write);
  if (null != INVALID_HANDLE_VALUE) CloseHandle(null);
  if (!started) {
    CloseHandle(in_write);
    CloseHandle(out_read);
    return std::unexpected(error);
  }
  CloseHandle(process.hThread);
  ChildProcess child;
  child.process_ = process.hProcess;
  child.input_ = in_write;
  child.output_ = out_read;
  return child;
}

// The moved-from object is left with null handles, so its destructor closes nothing and waits for
// nothing; start() hands its child out this way.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : buffer_(std::move(other.buffer_)),
      process_(std::exchange(other.process_, nullptr)),
      input_(std::exchange(other.input_, nullptr)),
      output_(std::exchange(other.output_, nullptr)) {}

ChildProcess::~ChildProcess() {
  finish();
}

bool ChildProcess::write(std::string_view bytes) {
  // WriteFile may take fewer bytes than it was offered, so the rest is offered again until none is
  // left.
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
  DWORD read = 0;
  // A child that has ended breaks the pipe, which is the end of its output.
  if (output_ == nullptr || !ReadFile(output_, chunk, sizeof chunk, &read, nullptr) || read == 0)
    return false;
  buffer_.append(chunk, read);
  return true;
}

void ChildProcess::close_input() {
  close_handle(input_);
}

// The pipes are closed before the wait: a child still waiting for input, or for room in a full
// output pipe, would otherwise never end and the wait has no limit. Output not yet read is lost.
void ChildProcess::finish() {
  close_input();
  close_handle(output_);
  if (process_ != nullptr) {
    WaitForSingleObject(process_, INFINITE);
    close_handle(process_);
  }
}
