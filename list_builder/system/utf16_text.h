#pragma once

#include <string>
#include <string_view>

// UTF-16 text, as Windows names are, turned into the program's UTF-8.
struct Utf8Text {
  std::string text;
  bool whole = true;  // false when a unit could not be converted and became '?'
};

// Each well-formed character becomes its UTF-8 bytes; a lone surrogate, which NTFS allows in a
// name but no UTF-8 text can hold, becomes '?'.
Utf8Text utf8_from_utf16(std::u16string_view utf16);
