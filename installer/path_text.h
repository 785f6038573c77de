#pragma once

#include <filesystem>
#include <string>
#include <type_traits>

// A path as UTF-8 text for the user's messages. On POSIX a name is bytes and is kept as it is; on
// Windows a name is UTF-16, which NTFS does not check, so a lone surrogate, which no UTF-8 text
// can hold, becomes '?' (the list builder shows names the same way).
template <class Native>
std::string native_text(const Native& native) {
  if constexpr (!std::is_same_v<typename Native::value_type, wchar_t>) {
    return native;
  } else {
    std::string text;
    for (std::size_t i = 0; i < native.size(); ++i) {
      char32_t c = static_cast<char16_t>(native[i]);
      const bool high = c >= 0xD800 && c <= 0xDBFF;
      const char16_t next = i + 1 < native.size() ? static_cast<char16_t>(native[i + 1]) : 0;
      if (high && next >= 0xDC00 && next <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
        ++i;
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        c = U'?';
      }
      if (c < 0x80) {
        text += static_cast<char>(c);
      } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return text;
  }
}

inline std::string path_text(const std::filesystem::path& path) {
  return native_text(path.native());
}
