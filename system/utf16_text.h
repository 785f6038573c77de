#pragma once

#include <string>
#include <string_view>

// UTF-16 text, as Windows names are, turned into the program's UTF-8.
struct Utf8Text {
  std::string text;
  bool whole = true;  // false when a unit could not be converted and became '?'
};

// The two halves of a character beyond the first 65,536 (an emoji) in UTF-16.
constexpr bool is_high_surrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool is_low_surrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Each well-formed character becomes its UTF-8 bytes; a lone surrogate, which NTFS allows in a
// name but no UTF-8 text can hold, becomes '?'.
Utf8Text utf8_from_utf16(std::u16string_view utf16);
