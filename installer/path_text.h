#pragma once

#include <filesystem>
#include <string>

// A path as UTF-8 text for the user's messages; on Windows the native form is wide characters.
inline std::string path_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
