#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "file_copy.h"

namespace fs = std::filesystem;

std::expected<void, std::string> copy_file_keeping_times(const fs::path& from, const fs::path& to) {
  // The times are read before the copy, because reading the contents may move the access time.
  struct stat source;
  if (::stat(from.c_str(), &source) != 0) return std::unexpected(std::strerror(errno));

  // copy_file gives the new file the source's permission bits, the read-only bit among them.
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::none, ec);
  if (ec) {
    std::error_code ignored;
    if (ec != std::errc::file_exists) fs::remove(to, ignored);
    return std::unexpected(ec.message());
  }

  const timespec times[2] = {source.st_atim, source.st_mtim};
  if (::utimensat(AT_FDCWD, to.c_str(), times, 0) != 0) {
    const std::string reason = std::strerror(errno);
    fs::remove(to, ec);
    return std::unexpected(reason);
  }
  return {};
}
