#include "file_copy.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "long_path.h"
#include "path_text.h"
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

// Clears the read-only bit of `file`, which CopyFileW carries from the source: until its bytes
// are flushed and its times set, the copy must stay open to writing, which Windows refuses to a
// read-only file (wine run as root does not, so only a user without rights sees it there).
bool make_writable(const fs::path& file) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (!(attributes & FILE_ATTRIBUTE_READONLY)) return true;
  const DWORD writable = attributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
  // Zero is not a valid attribute set.
  return SetFileAttributesW(file.c_str(), writable == 0 ? DWORD{FILE_ATTRIBUTE_NORMAL} : writable);
}

// Gives the writable copy the source's times, then the source's read-only bit.
bool take_times_and_read_only(const fs::path& copy, const WIN32_FILE_ATTRIBUTE_DATA& source) {
  if (!set_times(copy, source)) return false;
  if (!(source.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) return true;
  const DWORD attributes = GetFileAttributesW(copy.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         SetFileAttributesW(copy.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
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

// Whether a running program holds `file`, so that Windows refuses to open it for writing as it
// refuses it to be replaced: a running exiftool.exe, or its Perl runtime.
bool in_use(const fs::path& file) {
  const HANDLE handle = CreateFileW(file.c_str(), FILE_WRITE_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

// Renames the finished copy over `to`. A read-only file standing there would refuse to be
// replaced, so it is made writable first, and given its bit back if the rename fails. Windows
// says "access denied" both for a file that a running program holds and for one that the user
// may not replace: a held one fails as a sharing violation.
bool put_in_place(const fs::path& copy, const fs::path& to) {
  const DWORD old = GetFileAttributesW(to.c_str());
  const bool read_only = old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY);
  if (read_only) SetFileAttributesW(to.c_str(), old & ~DWORD{FILE_ATTRIBUTE_READONLY});
  if (MoveFileExW(copy.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED && in_use(to)) error = ERROR_SHARING_VIOLATION;
  if (read_only) SetFileAttributesW(to.c_str(), old);
  SetLastError(error);
  return false;
}

// Why a copy to `to` failed, in words that say what to do: that ExifTool is in use only where a
// program holds the file, and for a right the user lacks, who must run the setup.
std::string failure_reason(DWORD error, const fs::path& to) {
  std::string reason = windows_reason(error);
  if (reason.ends_with('.')) reason.pop_back();
  if (error == ERROR_SHARING_VIOLATION) {
    return reason +
           ". ExifTool is in use, most likely by a Kestrune that is running: close it and run "
           "this Setup again";
  }
  if (error == ERROR_ACCESS_DENIED) {
    return reason + ". This Setup may not change what is in " + path_text(to.parent_path()) +
           ": an administrator must run it (right-click kestrune_install and choose \"Run as "
           "administrator\"), or, where it already runs as one, whoever looks after this PC must "
           "let administrators change that folder";
  }
  return windows_reason(error);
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
  if (!CopyFileW(from.c_str(), temporary.c_str(), /*bFailIfExists=*/TRUE) ||
      !make_writable(temporary) || !flush(temporary) ||
      !take_times_and_read_only(temporary, source)) {
    const DWORD error = GetLastError();
    discard(temporary);
    return std::unexpected(failure_reason(error, to));
  }
  if (!put_in_place(temporary, to)) {
    const DWORD error = GetLastError();
    discard(temporary);
    return std::unexpected(failure_reason(error, to));
  }
  return {};
}

std::expected<void, std::string> remove_file(const fs::path& file) {
  // Reached by its long form, so that a name that ends in a space or a dot is removed as itself.
  const fs::path at = long_path(file);
  const DWORD attributes = GetFileAttributesW(at.c_str());
  const bool read_only =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
  if (read_only) SetFileAttributesW(at.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  if (DeleteFileW(at.c_str())) return {};
  DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED && in_use(at)) error = ERROR_SHARING_VIOLATION;
  if (read_only) SetFileAttributesW(at.c_str(), attributes);
  return std::unexpected(failure_reason(error, file));
}
