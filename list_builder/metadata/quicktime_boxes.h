#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "clip_file.h"
#include "four_cc.h"

// The bounded walk of a QuickTime or MP4 file's boxes that its readers share: each box is its
// size and type, its size checked against what holds it before anything inside it is read, and
// only the boxes on the way are read, never the media data.

// A span of the file: [begin, end).
struct Range {
  std::uint64_t begin = 0, end = 0;
  std::uint64_t size() const { return end - begin; }
};

struct Box {
  std::uint32_t type;
  Range body;               // after the header
  std::uint64_t start = 0;  // where its header begins
};

// The file and how many box headers have been read from it, against a bound for a damaged or
// hostile file that real clips stay far inside: a movie box holds a few dozen, and the walk of
// a fragmented recording's fragments is given more (see quicktime_samples.cpp).
struct Walker {
  const ClipBytes& clip;
  int boxes = 0;
  int max_boxes = 20000;
};

using Status = std::expected<void, std::string>;

std::uint64_t big_endian(std::span<const std::uint8_t> bytes);

// Reads bytes that lie inside `range` at `offset`; the range is always inside the file.
template <std::size_t N>
std::expected<std::array<std::uint8_t, N>, std::string> read_in(Walker& w, Range range,
                                                                std::uint64_t offset) {
  if (offset < range.begin || offset > range.end || range.end - offset < N)
    return std::unexpected("a box is too short for what it holds");
  std::array<std::uint8_t, N> bytes;
  if (!w.clip.read(offset, bytes)) return std::unexpected("the file could not be read");
  return bytes;
}

std::expected<std::uint32_t, std::string> word_at(Walker& w, Range range, std::uint64_t offset);

// The box at `at` inside `parent`, or nothing at the parent's end. Its size is checked against
// what remains of the parent before anything inside it is read.
std::expected<std::optional<Box>, std::string> next_box(Walker& w, Range parent, std::uint64_t at);

// Calls `visit` with each box inside `range`, in order.
template <class Visit>
Status each_box(Walker& w, Range range, Visit&& visit) {
  for (std::uint64_t at = range.begin;;) {
    auto box = next_box(w, range, at);
    if (!box) return std::unexpected(box.error());
    if (!*box) return {};
    if (Status done = visit(**box); !done) return done;
    at = (*box)->body.end;
  }
}

// The entries of a table, each `size` bytes, that follow a full box's version, flags and count
// (or, with `count_at` past the flags, more fields): read a few KiB at a time, so that a long
// table costs few reads and no more memory than that.
class TableReader {
 public:
  // The table of `count` entries at `at` inside `range`; false when the box is too short for it.
  TableReader(Walker& w, Range range, std::uint64_t at, std::uint64_t count, std::size_t size);
  bool fits() const { return fits_; }
  std::uint64_t count() const { return count_; }
  bool more() const { return left_ > 0; }
  // The next entry's bytes, while there are more, or nothing when the file could not be read.
  std::optional<std::span<const std::uint8_t>> next();

 private:
  Walker& w_;
  std::uint64_t at_, count_, left_;
  std::size_t size_;
  bool fits_;
  std::vector<std::uint8_t> buffer_;
  std::size_t used_ = 0;
};
