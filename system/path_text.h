#pragma once

#include <filesystem>
#include <string>
#include <type_traits>

#include "utf16_text.h"

// A path's native text as the program's UTF-8 text. On POSIX a name is bytes and is kept as it
// is; on Windows a name is UTF-16, which NTFS does not check, so a unit that UTF-8 cannot hold
// becomes '?'.
template <class Native>
Utf8Text native_utf8(const Native& native) {
  if constexpr (std::is_same_v<typename Native::value_type, wchar_t>) {
    return utf8_from_utf16(std::u16string(native.begin(), native.end()));
  } else {
    return {native, true};
  }
}

inline Utf8Text path_utf8(const std::filesystem::path& path) {
  return native_utf8(path.native());
}

// Text is UTF-8 throughout the program; these turn paths into text and back without the
// system's code page on the way.
inline std::string path_text(const std::filesystem::path& path) {
  return path_utf8(path).text;
}

inline std::filesystem::path path_from_text(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
