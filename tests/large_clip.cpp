/*
 * Turns a small movie into one whose samples lie past 4 GiB by walking its top-level boxes once,
 * in file order. The media box is written with a longer header and a hole before its bytes, and
 * the distance its samples moved is kept in `shift`. `rewrite` then rebuilds the movie box that
 * follows, adding that distance to each chunk offset, while other boxes are copied as they are.
 */
#include "large_clip.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "box_bytes.h"

namespace {

std::uint64_t get(const std::string& bytes, std::size_t at, int width) {
  std::uint64_t n = 0;
  for (int i = 0; i < width; ++i) n = n << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
  return n;
}

// The boxes of `bytes` from `begin` to `end`, rewritten: the containers on the way to the
// sample tables rebuilt, each "stco" turned into a "co64" with `shift` added to its offsets.
std::string rewrite(const std::string& bytes, std::size_t begin, std::size_t end,
                    std::uint64_t shift) {
  std::string out;
  for (std::size_t at = begin; at < end;) {
    const std::size_t size = get(bytes, at, 4);
    const std::string type = bytes.substr(at + 4, 4);
    // A size of 0 would keep the walk on the same box for ever, and one past `end` would read into
    // the next container.
    if (size < 8 || at + size > end) throw std::runtime_error("unexpected box size in a fixture");
    if (type == "moov" || type == "trak" || type == "mdia" || type == "minf" || type == "stbl") {
      // Each offset grows from 4 bytes to 8, so the boxes around a table grow too and cannot keep
      // their old sizes.
      out += box_bytes(type, rewrite(bytes, at + 8, at + size, shift));
    } else if (type == "stco") {
      const std::uint64_t count = get(bytes, at + 12, 4);
      // Version, flags and entry count carry over unchanged; the 4-byte offsets start after them,
      // 16 bytes into the box.
      std::string body = bytes.substr(at + 8, 8);
      for (std::uint64_t i = 0; i < count; ++i)
        body += big_endian_bytes(get(bytes, at + 16 + 4 * i, 4) + shift, 8);
      out += box_bytes("co64", body);
    } else {
      out += bytes.substr(at, size);
    }
    at += size;
  }
  return out;
}

}  // namespace

void write_large_clip(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::ifstream in(from, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  std::size_t at = 0;
  std::uint64_t shift = 0;
  while (at < bytes.size()) {
    const std::size_t size = get(bytes, at, 4);
    const std::string type = bytes.substr(at + 4, 4);
    if (type == "mdat") {
      // A 64-bit size: 16 bytes of header where there were 8, then the hole.
      const std::uint64_t body = size - 8;
      out << big_endian_bytes(1, 4) << "mdat" << big_endian_bytes(16 + kLargeClipGap + body, 8);
      out.seekp(static_cast<std::streamoff>(kLargeClipGap), std::ios::cur);
      out.write(bytes.data() + at + 8, static_cast<std::streamsize>(body));
      // With the 8 extra header bytes, a chunk at offset 48 moves to 48 + 8 + 5,368,709,120 =
      // 5,368,709,176.
      shift = 8 + kLargeClipGap;
    } else if (type == "moov") {
      if (shift == 0) throw std::runtime_error("the fixture's movie box comes before its media");
      out << rewrite(bytes, at, at + size, shift);
    } else {
      out.write(bytes.data() + at, static_cast<std::streamsize>(size));
    }
    at += size;
  }
  if (!out.flush()) throw std::runtime_error("cannot write " + to.string());
}
