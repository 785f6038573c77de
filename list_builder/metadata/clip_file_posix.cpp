#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "clip_buffer.h"
#include "clip_file.h"

namespace {

// Up to `into.size()` bytes at `offset`, fewer where the file ends.
std::optional<std::size_t> read_at(int fd, std::uint64_t offset, std::span<std::uint8_t> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t n =
        pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace

std::expected<void, std::string> with_clip_bytes(const std::filesystem::path& file,
                                                 const std::function<void(const ClipBytes&)>& use) {
  // O_NONBLOCK: what stands at the path now may be a FIFO put there after ExifTool read it;
  // opening it must not wait for a writer.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0)
    return std::unexpected(std::string("it could not be opened: ") + std::strerror(errno));
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return std::unexpected("it is no longer a plain file");
  }
  ClipBuffer clip(static_cast<std::uint64_t>(st.st_size),
                  [fd](std::uint64_t offset, std::span<std::uint8_t> into) {
                    return read_at(fd, offset, into);
                  });
  use(clip.bytes());
  close(fd);
  return {};
}
