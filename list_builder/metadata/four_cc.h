#pragma once

#include <cstdint>
#include <string>

// The four-character codes that name a QuickTime file's boxes and a RIFF file's chunks.

// A code as a number, its first character in the high byte, as the file's bytes read big-endian.
constexpr std::uint32_t four_cc(const char (&name)[5]) {
  return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
         std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

// A code as the words about a file name it, quoted, a byte no text shows as '?': 'moov'.
inline std::string four_cc_name(std::uint32_t code) {
  std::string name = "'";
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>(code >> shift);
    name += c >= 0x20 && c < 0x7f ? c : '?';
  }
  return name + "'";
}
