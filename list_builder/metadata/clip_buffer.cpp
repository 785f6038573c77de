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
  // A file that has become shorter since it was opened gives what it still holds.
  buffer_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kClipReadBytes, size - offset)));
  auto n = read_(offset, buffer_);
  buffer_.resize(n ? *n : 0);
  begin_ = offset;
  if (buffer_.size() < into.size()) return false;
  std::memcpy(into.data(), buffer_.data(), into.size());
  return true;
}
