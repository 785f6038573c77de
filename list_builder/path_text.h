#pragma once

#include <filesystem>
#include <string>

// Text is UTF-8 throughout the program (on POSIX, the bytes of names as they are); these turn
// paths into text and back without the system's code page on the way.
inline std::string path_text(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

inline std::filesystem::path path_from_text(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
