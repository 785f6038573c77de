#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <optional>

#include "clip_buffer.h"
#include "clip_file.h"
#include "folder_link.h"
#include "long_path.h"
#include "windows_text.h"

namespace {

// The size of the opened file, or why it is not a file to read.
std::expected<std::uint64_t, std::string> plain_file_size(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  LARGE_INTEGER size{};
  if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) ||
      !GetFileSizeEx(handle, &size) || GetFileType(handle) != FILE_TYPE_DISK ||
      (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::unexpected("it is no longer a plain file");
  if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && reparse_tag_is_link(tag.ReparseTag))
    return std::unexpected("it is a link, which Kestrune does not read through");
  return static_cast<std::uint64_t>(size.QuadPart);
}

// Up to `into.size()` bytes at `offset`, fewer where the file ends.
std::optional<std::size_t> read_at(HANDLE handle, std::uint64_t offset,
                                   std::span<std::uint8_t> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset + done);
    at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
    DWORD n = 0;
    if (!ReadFile(handle, into.data() + done, static_cast<DWORD>(into.size() - done), &n, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return std::nullopt;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

}  // namespace

std::expected<void, std::string> with_clip_bytes(const std::filesystem::path& file,
                                                 const std::function<void(const ClipBytes&)>& use) {
  // By its extended-length path, so that a long name or one that ends in a space or a dot is
  // this very file; others may go on reading and writing the file (a card may still be recorded
  // to) and rename it. A link is opened itself, not what it leads to, so that a link the walk
  // would not follow is refused rather than read through.
  const HANDLE handle = CreateFileW(long_path(file).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return std::unexpected("it could not be opened (" +
                           windows_error("CreateFileW", GetLastError()) + ")");
  auto size = plain_file_size(handle);
  if (size) {
    ClipBuffer clip(*size, [handle](std::uint64_t offset, std::span<std::uint8_t> into) {
      return read_at(handle, offset, into);
    });
    use(clip.bytes());
  }
  CloseHandle(handle);
  if (!size) return std::unexpected(size.error());
  return {};
}
