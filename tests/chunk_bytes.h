#pragma once

#include <cstdint>
#include <string>

// The bytes of RIFF chunks, as tests write them.

// `n` as `width` bytes, least significant first.
inline std::string little_endian_bytes(std::uint64_t n, int width) {
  std::string bytes(width, '\0');
  for (int i = 0; i < width; ++i, n >>= 8) bytes[i] = static_cast<char>(n & 0xff);
  return bytes;
}

// A chunk: id, 32-bit size, body, and the pad byte after a body of an odd size.
inline std::string chunk_bytes(const std::string& id, const std::string& body) {
  return id + little_endian_bytes(body.size(), 4) + body + std::string(body.size() % 2, '\0');
}

// A 'fmt ' chunk of PCM (or another format code) with its channels, rate and bits a sample.
inline std::string format_chunk(std::uint32_t rate, int channels, int bits, int format = 1) {
  const int block = channels * bits / 8;
  return chunk_bytes("fmt ", little_endian_bytes(format, 2) + little_endian_bytes(channels, 2) +
                                 little_endian_bytes(rate, 4) +
                                 little_endian_bytes(std::uint64_t{rate} * block, 4) +
                                 little_endian_bytes(block, 2) + little_endian_bytes(bits, 2));
}

// A 'bext' chunk whose time reference is `reference` samples after midnight.
inline std::string bext_chunk(std::uint64_t reference) {
  return chunk_bytes("bext", std::string(338, '\0') + little_endian_bytes(reference, 8) +
                                 std::string(602 - 346, '\0'));
}
