#include "clip_buffer.h"

#include <algorithm>
#include <cstring>

ClipBuffer::ClipBuffer(std::uint64_t size, FileRead read)
    : read_(std::move(read)),
      bytes_{size, [this](std::uint64_t offset, std::span<std::uint8_t> into) {
               return this->read(offset, into);
             }} {}

bool ClipBuffer::read(std::uint64_t offset, std::span<std::uint8_t> into) {
  const std::uint64_t size = bytes_.size;
  if (offset > size || size - offset < into.size()) return false;
  if (into.empty()) return true;
  if (offset >= begin_ && offset - begin_ <= buffer_.size() &&
      buffer_.size() - (offset - begin_) >= into.size()) {
    std::memcpy(into.data(), buffer_.data() + (offset - begin_), into.size());
    return true;
  }
  if (into.size() >= kClipReadBytes) {
    auto n = read_(offset, into);
    return n && *n == into.size();
  }
  // A whole block from the offset on, or the file's last block where less follows it (a movie
  // box after the media ends the file). A file that has become shorter since it was opened
  // gives what it still holds.
  const std::uint64_t block = std::min<std::uint64_t>(kClipReadBytes, size);
  begin_ = std::min(offset, size - block);
  buffer_.resize(static_cast<std::size_t>(block));
  auto n = read_(begin_, buffer_);
  buffer_.resize(n ? *n : 0);
  const std::uint64_t at = offset - begin_;
  if (buffer_.size() < at || buffer_.size() - at < into.size()) return false;
  std::memcpy(into.data(), buffer_.data() + at, into.size());
  return true;
}
