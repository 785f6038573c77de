/*
 * Steps through a file's boxes and tables with every size checked before it is used. A caller
 * passes next_box the end of one box to get the next, while the Walker carries the count of boxes
 * across all nested levels. TableReader hands out a table's entries one by one from a buffer that
 * it refills as they run out.
 */
#include "quicktime_boxes.h"

#include <algorithm>

std::uint64_t big_endian(std::span<const std::uint8_t> bytes) {
  std::uint64_t n = 0;
  for (std::uint8_t b : bytes) n = n << 8 | b;
  return n;
}

std::expected<std::uint32_t, std::string> word_at(Walker& w, Range range, std::uint64_t offset) {
  auto bytes = read_in<4>(w, range, offset);
  if (!bytes) return std::unexpected(bytes.error());
  return static_cast<std::uint32_t>(big_endian(*bytes));
}

std::expected<std::optional<Box>, std::string> next_box(Walker& w, Range parent, std::uint64_t at) {
  if (at == parent.end) return std::nullopt;
  if (++w.boxes > w.max_boxes) return std::unexpected("it holds too many boxes");
  auto header = read_in<8>(w, parent, at);
  if (!header) return std::unexpected(header.error());
  const std::uint32_t type = static_cast<std::uint32_t>(big_endian(std::span(*header).subspan(4)));
  std::uint64_t size = big_endian(std::span(*header).first(4));
  std::uint64_t header_size = 8;
  if (size == 1) {  // a 64-bit size follows the type
    auto large = read_in<8>(w, parent, at + 8);
    if (!large) return std::unexpected(large.error());
    size = big_endian(*large);
    header_size = 16;
  } else if (size == 0) {  // the box runs to the end of what holds it
    size = parent.end - at;
  }
  // The size is compared with what is left, because at + size could wrap round for a huge 64-bit
  // size. A size below the header's is refused too, so a walk from box to box always moves
  // forward.
  if (size < header_size || size > parent.end - at)
    return std::unexpected("its " + four_cc_name(type) +
                           " box runs past the end of what holds it: the file may be cut short");
  return Box{type, {at + header_size, at + size}, at};
}

namespace {
constexpr std::size_t kTableBuffer = 4096;
}

TableReader::TableReader(Walker& w, Range range, std::uint64_t at, std::uint64_t count,
                         std::size_t size)
    : w_(w), at_(at), count_(count), left_(count), size_(size) {
  // Dividing avoids the overflow that count * size could have, and the test of size comes first to
  // keep zero out of the division. With 50 bytes left and entries of 12, a count of 4 fits and 5
  // does not.
  fits_ = size > 0 && size <= kTableBuffer && at >= range.begin && at <= range.end &&
          (range.end - at) / size >= count;
}

std::optional<std::span<const std::uint8_t>> TableReader::next() {
  if (!fits_ || left_ == 0) return std::nullopt;
  // True on the first call too, as the buffer starts empty.
  if (used_ + size_ > buffer_.size()) {
    // Reads whole entries only, so none is split between two reads: entries of 12 bytes come 341
    // at a time, 4092 bytes, and the last read takes just those left.
    const std::uint64_t bytes =
        std::min<std::uint64_t>(left_, kTableBuffer / size_) * static_cast<std::uint64_t>(size_);
    buffer_.resize(static_cast<std::size_t>(bytes));
    if (!w_.clip.read(at_, buffer_)) return std::nullopt;
    at_ += bytes;
    used_ = 0;
  }
  --left_;
  used_ += size_;
  // The span points into the buffer, so it must be used before the next call, which may overwrite
  // it.
  return std::span<const std::uint8_t>(buffer_).subspan(used_ - size_, size_);
}
