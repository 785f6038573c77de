#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "file_copy.h"

namespace fs = std::filesystem;

namespace {

// The name a copy to `to` is made under, beside it.
fs::path copy_in_progress(const fs::path& to) {
  fs::path temporary = to;
  temporary += ".copying";
  return temporary;
}

bool flush(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

}  // namespace

std::expected<void, std::string> copy_file_keeping_times(const fs::path& from, const fs::path& to) {
  // The times are read before the copy, because reading the contents may move the access time.
  struct stat source;
  if (::stat(from.c_str(), &source) != 0) return std::unexpected(std::strerror(errno));

  // What an earlier copy that was cut short left under the temporary name goes first.
  const fs::path temporary = copy_in_progress(to);
  std::error_code ec;
  fs::remove(temporary, ec);
  // copy_file gives the new file the source's permission bits, the read-only bit among them.
  fs::copy_file(from, temporary, fs::copy_options::none, ec);
  std::string reason = ec ? ec.message() : "";
  const timespec times[2] = {source.st_atim, source.st_mtim};
  if (!ec && ::utimensat(AT_FDCWD, temporary.c_str(), times, 0) != 0) reason = std::strerror(errno);
  // Written through to the disk before the rename, so that a power cut cannot leave a file of
  // the right size that was never filled.
  if (reason.empty() && !flush(temporary)) reason = std::strerror(errno);
  if (reason.empty()) fs::rename(temporary, to, ec);
  if (reason.empty() && ec) reason = ec.message();
  if (!reason.empty()) {
    fs::remove(temporary, ec);
    return std::unexpected(reason);
  }
  return {};
}

std::expected<void, std::string> remove_file(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  if (ec) return std::unexpected(ec.message());
  return {};
}
