#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <chrono>
#include <thread>
#include <utility>

#include "path_text.h"
#include "place_lock.h"
#include "windows_text.h"

namespace fs = std::filesystem;

namespace {

// Far longer than any run holds the lock; a run that holds it longer has been stopped.
constexpr auto kLongestWait = std::chrono::seconds(30);

}  // namespace

std::expected<PlaceLock, std::string> PlaceLock::take(const fs::path& folder) {
  // A lock file that only one run at a time can make: shared with no one, made only where
  // nothing stands (never over a file of the user's), and gone with the handle, so that a run
  // that is killed leaves nothing behind.
  const fs::path path = folder / "kestrune.edl.kestrune-lock";
  const auto give_up = std::chrono::steady_clock::now() + kLongestWait;
  for (;;) {
    HANDLE handle = CreateFileW(
        path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      PlaceLock lock;
      lock.folder_ = folder;
      lock.handle_ = handle;
      return lock;
    }
    const DWORD error = GetLastError();
    // Another run holds it, or its file is on the way out.
    const bool held = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                      error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    if (!held) return std::unexpected(path_text(path) + windows_error("", error));
    if (std::chrono::steady_clock::now() >= give_up)
      return std::unexpected(path_text(path) +
                             ": another Kestrune run has held it for 30 seconds; if no other "
                             "Kestrune window is open, remove it");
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
