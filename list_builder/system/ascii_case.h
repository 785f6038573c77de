#pragma once

#include <string>
#include <string_view>

// Text with its ASCII capitals in lower case and every other byte as it is, so that extensions
// compare alike whatever their letter case (".MXF", ".mxf").
inline std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}
