#include "exiftool_run.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string_view>
#include <utility>

#include "windows_text.h"

namespace fs = std::filesystem;

namespace {

constexpr DWORD kLongestRun = 60000;

// A handle that closes itself.
struct Handle {
  HANDLE value = nullptr;
  explicit Handle(HANDLE handle) : value(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (value != nullptr) CloseHandle(value);
  }
};

std::string failed(std::string_view call) {
  return windows_failure(call, GetLastError());
}

// A file that the child's output goes to and that is gone once closed. A file rather than a
// pipe: a process that a failing ExifTool leaves behind (a crash handler) may hold a pipe open
// long after ExifTool has ended, and the end of a pipe's output would be waited for as long.
std::expected<HANDLE, std::string> output_file() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0) return std::unexpected(failed("GetTempPathW"));
  if (GetTempFileNameW(folder, L"kst", 0, name) == 0)
    return std::unexpected(failed("GetTempFileNameW"));
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileW(
      name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::unexpected(failed("CreateFileW"));
  return file;
}

// What the child printed, up to 4 KiB, which holds a version many times over.
std::string printed(HANDLE file) {
  std::string text(4096, '\0');
  DWORD read = 0;
  if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
      !ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr))
    read = 0;
  text.resize(read);
  return text;
}

// Whether the last line printed is a version, such as "13.59": a warning of Perl's may come
// before it.
bool ends_with_version(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const std::string_view last = std::string_view(text).substr(text.find_last_of('\n') + 1);
  if (last.empty() || last.front() < '0' || last.front() > '9') return false;
  for (char c : last)
    if ((c < '0' || c > '9') && c != '.') return false;
  return true;
}

}  // namespace

std::expected<void, std::string> run_exiftool_version(const fs::path& program) {
  auto output = output_file();
  if (!output) return std::unexpected(output.error());
  const Handle out(*output);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const Handle in(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_EXISTING, 0, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.value;
  startup.hStdOutput = out.value;
  startup.hStdError = out.value;
  std::wstring command_line = L"\"" + program.wstring() + L"\" -ver";
  // In a job that ends everything in it when it closes: ExifTool starts its Perl, and a crash
  // may start a handler.
  const Handle job(CreateJobObjectW(nullptr, nullptr));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job.value != nullptr)
    SetInformationJobObject(job.value, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED, nullptr, nullptr, &startup, &process))
    return std::unexpected(failed("CreateProcessW"));
  const Handle child(process.hProcess);
  const Handle thread(process.hThread);
  if (job.value != nullptr) AssignProcessToJobObject(job.value, child.value);
  ResumeThread(thread.value);
  if (WaitForSingleObject(child.value, kLongestRun) != WAIT_OBJECT_0) {
    TerminateProcess(child.value, 1);
    return std::unexpected("it had not answered after 60 seconds");
  }
  DWORD status = 0;
  GetExitCodeProcess(child.value, &status);
  if (status != 0) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
    return std::unexpected(std::string("it ended with the code ") +
                           (status < 256 ? std::to_string(status) : code));
  }
  if (!ends_with_version(printed(out.value)))
    return std::unexpected("it ended without giving its version");
  return {};
}
