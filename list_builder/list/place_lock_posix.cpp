#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "path_text.h"
#include "place_lock.h"

namespace fs = std::filesystem;

namespace {

// Far longer than any run holds the lock; a run that holds it longer has been stopped.
constexpr auto kLongestWait = std::chrono::seconds(30);

std::string folder_error(const fs::path& folder, int error) {
  return path_text(folder) + ": " + std::strerror(error);
}

}  // namespace

std::expected<PlaceLock, std::string> PlaceLock::take(const fs::path& folder) {
  PlaceLock lock;
  lock.folder_ = folder;
  lock.fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock.fd_ < 0) return std::unexpected(folder_error(folder, errno));
  const auto give_up = std::chrono::steady_clock::now() + kLongestWait;
  while (flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // A folder whose file system takes no locks (a network share may refuse them on folders)
    // still gets the list: a first list is put there only where nothing stands, and an earlier
    // one is replaced only when it is the one this run saw.
    if (errno != EWOULDBLOCK) return lock;
    if (std::chrono::steady_clock::now() >= give_up)
      return std::unexpected("because another Kestrune run has been putting its list in " +
                             path_text(folder) + " for 30 seconds and has not finished");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return lock;
}

PlaceLock::PlaceLock(PlaceLock&& other) noexcept
    : folder_(std::move(other.folder_)), fd_(std::exchange(other.fd_, -1)) {}

PlaceLock::~PlaceLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::expected<void, std::string> PlaceLock::sync_folder() {
  if (fsync(fd_) != 0 && errno != EINVAL) return std::unexpected(folder_error(folder_, errno));
  return {};
}
