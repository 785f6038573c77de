#include "file_copy.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "windows_error.h"

namespace fs = std::filesystem;

namespace {

// Gives `to` the source's access and modification times.
bool set_times(const fs::path& to, const WIN32_FILE_ATTRIBUTE_DATA& source) {
  const HANDLE file = CreateFileW(to.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool set = SetFileTime(file, nullptr, &source.ftLastAccessTime, &source.ftLastWriteTime);
  const DWORD error = GetLastError();
  CloseHandle(file);
  SetLastError(error);
  return set;
}

}  // namespace

std::expected<void, std::string> copy_file_keeping_times(const fs::path& from, const fs::path& to) {
  // The times are read before the copy, because reading the contents may move the access time.
  WIN32_FILE_ATTRIBUTE_DATA source;
  if (!GetFileAttributesExW(from.c_str(), GetFileExInfoStandard, &source)) {
    return std::unexpected(reason_of(GetLastError()));
  }

  if (!CopyFileW(from.c_str(), to.c_str(), /*bFailIfExists=*/TRUE)) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) DeleteFileW(to.c_str());
    return std::unexpected(reason_of(error));
  }

  // CopyFileW carries the read-only attribute, which would stop the times being set, so the copy
  // stays writable until its times are right and gets the source's read-only bit last.
  const DWORD attributes = GetFileAttributesW(to.c_str());
  const auto with_read_only = [&](DWORD read_only) {
    const DWORD wanted = (attributes & ~DWORD{FILE_ATTRIBUTE_READONLY}) | read_only;
    return wanted == 0 ? DWORD{FILE_ATTRIBUTE_NORMAL}
                       : wanted;  // zero is not a valid attribute set
  };
  if (attributes == INVALID_FILE_ATTRIBUTES || !SetFileAttributesW(to.c_str(), with_read_only(0)) ||
      !set_times(to, source) ||
      !SetFileAttributesW(to.c_str(),
                          with_read_only(source.dwFileAttributes & FILE_ATTRIBUTE_READONLY))) {
    const DWORD error = GetLastError();
    SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(to.c_str());
    return std::unexpected(reason_of(error));
  }
  return {};
}
