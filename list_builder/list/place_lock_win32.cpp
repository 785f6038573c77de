#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <chrono>
#include <thread>
#include <utility>

#include "long_path.h"
#include "path_text.h"
#include "place_lock.h"
#include "windows_text.h"

namespace fs = std::filesystem;

namespace {

// Far longer than any run holds the lock; a run that holds it longer has been stopped.
constexpr auto kLongestWait = std::chrono::seconds(30);

}  // namespace

std::expected<PlaceLock, std::string> PlaceLock::take(const fs::path& folder) {
  // The lock is the lock file held open with no sharing at all: while one run holds it, no other
  // can open it. A file that no process holds, which a power cut or a crash of Windows leaves
  // behind as its delete-on-close never came, is opened like a new one and so taken; it goes
  // when the handle closes, as one made here does.
  const fs::path path = folder / "kestrune.edl.kestrune-lock";
  const fs::path system_path = long_path_join(long_path(folder), path.filename());
  const auto give_up = std::chrono::steady_clock::now() + kLongestWait;
  bool cleared = false;  // the read-only attribute, once
  for (;;) {
    HANDLE handle = CreateFileW(
        system_path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      PlaceLock lock;
      lock.folder_ = folder;
      lock.handle_ = handle;
      return lock;
    }
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(system_path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return std::unexpected("because a folder stands where its lock file " + path_text(path) +
                             " goes. Move that folder away");
    // A lock file left with the read-only attribute (copied back from a backup, or set by a
    // tool) refuses the open for writing as "access denied", which would read as held. Only the
    // attribute goes: a run that holds the lock still refuses the next open.
    if (error == ERROR_ACCESS_DENIED && !cleared && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY)) {
      const DWORD rest = attributes & ~FILE_ATTRIBUTE_READONLY;
      cleared = SetFileAttributesW(system_path.c_str(), rest ? rest : FILE_ATTRIBUTE_NORMAL);
      if (cleared) continue;
    }
    // Another run holds it, or its file is on the way out.
    const bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    if (!held)
      return std::unexpected("because its lock file " + path_text(path) + " cannot be made" +
                             windows_error("", error));
    if (std::chrono::steady_clock::now() >= give_up)
      return std::unexpected("because its lock file " + path_text(path) +
                             ", which each Kestrune run holds for a moment as it puts its list in "
                             "place, has been held by another program for 30 seconds. Close any "
                             "other Kestrune window");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

PlaceLock::PlaceLock(PlaceLock&& other) noexcept
    : folder_(std::move(other.folder_)), handle_(std::exchange(other.handle_, nullptr)) {}

PlaceLock::~PlaceLock() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

std::expected<void, std::string> PlaceLock::sync_folder() {
  // NTFS keeps a rename in its journal; the list's own bytes were flushed before it.
  return {};
}
