#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "clip_file.h"

// A clip's bytes read through one buffer, so that the readers' many reads of a few bytes (box
// and chunk headers, table entries) cost few reads of the file: on a network share each read is
// a round trip. The readers still check every box and chunk against the file's size.

// How much one read of the file asks for: all of a smaller file.
constexpr std::size_t kClipReadBytes = 64 << 10;

// A read of the file itself: up to `into.size()` bytes at `offset`, fewer only where the file
// ends; how many were read, or nothing when the file could not be read.
using FileRead =
    std::function<std::optional<std::size_t>(std::uint64_t offset, std::span<std::uint8_t> into)>;

class ClipBuffer {
 public:
  ClipBuffer(std::uint64_t size, FileRead read);
  ClipBuffer(const ClipBuffer&) = delete;
  ClipBuffer& operator=(const ClipBuffer&) = delete;

  // The clip's bytes, served from the buffer where it holds them; a read that it does not hold
  // fills it with the block from that offset on (the file's last block, where less follows),
  // and one of a block or more goes to the file whole.
  const ClipBytes& bytes() const { return bytes_; }

 private:
  bool read(std::uint64_t offset, std::span<std::uint8_t> into);

  FileRead read_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t begin_ = 0;  // where in the file the buffer's first byte lies
  ClipBytes bytes_;
};
