#include "file_copy.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "windows_text.h"

namespace fs = std::filesystem;

namespace {

// The name a copy to `to` is made under, beside it.
fs::path copy_in_progress(const fs::path& to) {
  fs::path temporary = to;
  temporary += L".copying";
  return temporary;
}

// Removes a file, read-only or not; nothing there is no failure.
void discard(const fs::path& file) {
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(file.c_str());
}

// Gives `to` the source's access and modification times. A virus scanner opens each new .exe
// and .dll as soon as it is written; sharing every kind of access lets both opens stand.
bool set_times(const fs::path& to, const WIN32_FILE_ATTRIBUTE_DATA& source) {
  const HANDLE file = CreateFileW(to.c_str(), FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool set = SetFileTime(file, nullptr, &source.ftLastAccessTime, &source.ftLastWriteTime);
  const DWORD error = GetLastError();
  CloseHandle(file);
  SetLastError(error);
  return set;
}

// Makes the copy's times and read-only bit the source's. CopyFileW carries the read-only
// attribute, which would stop the times being set, so the copy stays writable until its times
// are right and gets the source's read-only bit last.
bool take_times_and_attributes(const fs::path& copy, const WIN32_FILE_ATTRIBUTE_DATA& source) {
  const DWORD attributes = GetFileAttributesW(copy.c_str());
  const auto with_read_only = [&](DWORD read_only) {
    const DWORD wanted = (attributes & ~DWORD{FILE_ATTRIBUTE_READONLY}) | read_only;
    return wanted == 0 ? DWORD{FILE_ATTRIBUTE_NORMAL}
                       : wanted;  // zero is not a valid attribute set
  };
  return attributes != INVALID_FILE_ATTRIBUTES &&
         SetFileAttributesW(copy.c_str(), with_read_only(0)) && set_times(copy, source) &&
         SetFileAttributesW(copy.c_str(),
                            with_read_only(source.dwFileAttributes & FILE_ATTRIBUTE_READONLY));
}

// Writes the copy's bytes through to the disk, so that a power cut after the rename cannot
// leave a file of the right size that was never filled.
bool flush(const fs::path& copy) {
  const HANDLE file = CreateFileW(copy.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool flushed = FlushFileBuffers(file);
  const DWORD error = GetLastError();
  CloseHandle(file);
  SetLastError(error);
  return flushed;
}

// Renames the finished copy over `to`. A read-only file standing there would refuse to be
// replaced, so it is made writable first, and given its bit back if the rename fails.
bool put_in_place(const fs::path& copy, const fs::path& to) {
  const DWORD old = GetFileAttributesW(to.c_str());
  const bool read_only = old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY);
  if (read_only) SetFileAttributesW(to.c_str(), old & ~DWORD{FILE_ATTRIBUTE_READONLY});
  if (MoveFileExW(copy.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  const DWORD error = GetLastError();
  if (read_only) SetFileAttributesW(to.c_str(), old);
  SetLastError(error);
  return false;
}

}  // namespace

std::expected<void, std::string> copy_file_keeping_times(const fs::path& from, const fs::path& to) {
  // The times are read before the copy, because reading the contents may move the access time.
  WIN32_FILE_ATTRIBUTE_DATA source;
  if (!GetFileAttributesExW(from.c_str(), GetFileExInfoStandard, &source)) {
    return std::unexpected(windows_reason(GetLastError()));
  }
  // What an earlier copy that was cut short left under the temporary name goes first.
  const fs::path temporary = copy_in_progress(to);
  discard(temporary);
  // Flushed while still writable: the read-only bit comes last.
  if (!CopyFileW(from.c_str(), temporary.c_str(), /*bFailIfExists=*/TRUE) || !flush(temporary) ||
      !take_times_and_attributes(temporary, source)) {
    const DWORD error = GetLastError();
    discard(temporary);
    return std::unexpected(windows_reason(error));
  }
  if (!put_in_place(temporary, to)) {
    const DWORD error = GetLastError();
    discard(temporary);
    // A program that is running cannot be replaced: Windows refuses, in these words.
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
      std::string reason = windows_reason(error);
      if (reason.ends_with('.')) reason.pop_back();
      return std::unexpected(reason +
                             ". ExifTool is in use, most likely by a Kestrune that is running: "
                             "close it and run this Setup again");
    }
    return std::unexpected(windows_reason(error));
  }
  return {};
}
