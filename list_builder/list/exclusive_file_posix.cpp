#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "exclusive_file.h"
#include "path_text.h"
#include "stop_signals.h"
#include "test_pause.h"

namespace fs = std::filesystem;

namespace {

std::string file_error(const fs::path& path, int error) {
  return path_text(path) + ": " + std::strerror(error);
}

EntryKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::regular;
  if (S_ISDIR(mode)) return EntryKind::folder;
  if (S_ISLNK(mode)) return EntryKind::link;
  if (S_ISFIFO(mode)) return EntryKind::fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return EntryKind::device;
  if (S_ISSOCK(mode)) return EntryKind::socket;
  return EntryKind::other;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while `fd` is the file that `path` names: a run that took it for a leftover may have
// removed it between its creation and its lock.
bool still_at(int fd, const fs::path& path) {
  struct stat held, named;
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && same_file(held, named);
}

// Locks a file that this run has just made. Another run may hold the lock for a moment, while
// it looks whether the file is a leftover; 0, or the reason it cannot be locked.
int lock_soon(int fd) {
  for (int tries = 0;; ++tries) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || tries == 100) return errno;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

std::expected<EntryKind, std::string> entry_kind(const fs::path& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) == 0) return kind_of(status.st_mode);
  if (errno == ENOENT) return EntryKind::none;
  return std::unexpected(file_error(path, errno));
}

std::optional<FileStamp> file_stamp(const fs::path& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileStamp{
      static_cast<std::uint64_t>(status.st_ino),
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
      static_cast<std::uint64_t>(status.st_size)};
}

std::uint64_t process_number() {
  return static_cast<std::uint64_t>(getpid());
}

std::expected<ExclusiveFile, std::string> ExclusiveFile::create(const fs::path& path) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    // O_NOFOLLOW and O_EXCL: never through a link, never over anything, never a FIFO's open.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      int error = errno;
      auto kind = entry_kind(path);
      if (error == EEXIST && kind && *kind != EntryKind::none)
        return std::unexpected(in_the_way(path, *kind));
      return std::unexpected(file_error(path, error));
    }
    test_only_pause("KESTRUNE_TEST_ONLY_DRAFT_PAUSE_MS");
    if (int error = lock_soon(fd); error != 0) {
      // Made by this run a moment ago, so it is this run's to remove.
      if (still_at(fd, path)) unlink(path.c_str());
      ::close(fd);
      return std::unexpected(
          path_text(path) + ": " +
          (error == EWOULDBLOCK
               ? std::string("another program holds a lock on it, so Kestrune cannot keep it "
                             "for itself")
               : "Kestrune cannot lock its files there (" + std::string(std::strerror(error)) +
                     ")"));
    }
    if (still_at(fd, path)) {
      ExclusiveFile file;
      file.path_ = path;
      file.fd_ = fd;
      file.stop_slot_ = remove_with_run(path.c_str());
      return file;
    }
    ::close(fd);
  }
  return std::unexpected(file_error(path, EBUSY));
}

std::optional<ExclusiveFile> ExclusiveFile::take_if_abandoned(const fs::path& path) {
  struct stat named;
  if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return std::nullopt;
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // The lock is free only once the run that made the file has ended.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !still_at(fd, path)) {
    ::close(fd);
    return std::nullopt;
  }
  ExclusiveFile file;
  file.path_ = path;
  file.fd_ = fd;
  return file;
}

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      stop_slot_(std::exchange(other.stop_slot_, -1)) {}

ExclusiveFile& ExclusiveFile::operator=(ExclusiveFile&& other) noexcept {
  if (this != &other) {
    close();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    stop_slot_ = std::exchange(other.stop_slot_, -1);
  }
  return *this;
}

ExclusiveFile::~ExclusiveFile() {
  close();
}

void ExclusiveFile::close() {
  forget_on_stop(std::exchange(stop_slot_, -1));
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

std::expected<void, std::string> ExclusiveFile::append(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::unexpected(file_error(path_, n < 0 ? errno : EIO));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::expected<std::size_t, std::string> ExclusiveFile::read_at(std::uint64_t offset, char* buffer,
                                                               std::size_t size) {
  for (;;) {
    ssize_t n = pread(fd_, buffer, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(file_error(path_, errno));
    return static_cast<std::size_t>(n);
  }
}

std::expected<void, std::string> ExclusiveFile::rename_to(const fs::path& target, bool replace) {
  if (replace) {
    if (rename(path_.c_str(), target.c_str()) != 0)
      return std::unexpected(file_error(target, errno));
  } else if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return std::unexpected(std::string());
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
      return std::unexpected(file_error(target, errno));
    // A file system without that rename: a second name, which is never made over anything.
    if (link(path_.c_str(), target.c_str()) != 0)
      return std::unexpected(errno == EEXIST ? std::string() : file_error(target, errno));
    unlink(path_.c_str());
  }
  // The file is the list now: a stop from here on must leave it.
  forget_on_stop(std::exchange(stop_slot_, -1));
  path_ = target;
  return {};
}

std::expected<void, std::string> ExclusiveFile::sync() {
  if (fsync(fd_) != 0) return std::unexpected(file_error(path_, errno));
  return {};
}

std::expected<void, std::string> ExclusiveFile::sync_and_close() {
  int error = fsync(fd_) == 0 ? 0 : errno;
  // A file system that writes on close (a network share) tells of a failed write only there.
  if (::close(std::exchange(fd_, -1)) != 0 && error == 0) error = errno;
  if (error != 0) return std::unexpected(file_error(path_, error));
  return {};
}

void ExclusiveFile::remove() {
  // Once closed, it is still this run's own: no other run takes it while the run holds the
  // events beside it.
  if (!path_.empty() && (fd_ < 0 || still_at(fd_, path_))) unlink(path_.c_str());
  close();
  path_.clear();
}
