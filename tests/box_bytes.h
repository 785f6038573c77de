#pragma once

#include <cstdint>
#include <string>

// The bytes of QuickTime boxes, as tests write them.

// `n` as `width` bytes, most significant first.
inline std::string big_endian_bytes(std::uint64_t n, int width) {
  std::string bytes(width, '\0');
  for (int i = width - 1; i >= 0; --i, n >>= 8) bytes[i] = static_cast<char>(n & 0xff);
  return bytes;
}

// A box of a 32-bit size: size, type, body.
inline std::string box_bytes(const std::string& type, const std::string& body) {
  return big_endian_bytes(8 + body.size(), 4) + type + body;
}
