/*
 * Converts UTF-16 to UTF-8 in one pass, joining surrogate pairs and replacing each surrogate left
 * alone, which also clears `whole`.
 */
#include "utf16_text.h"

namespace {

// Expects a code point that is no surrogate; it does not check.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

Utf8Text utf8_from_utf16(std::u16string_view utf16) {
  Utf8Text result;
  result.text.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (is_high_surrogate(unit) && i + 1 < utf16.size() && is_low_surrogate(utf16[i + 1])) {
      // Each half carries 10 bits: D83C DFAC gives 0x10000 + (0x3C << 10) + 0x3AC = 0x1F3AC,
      // written as F0 9F 8E AC.
      append_utf8(result.text,
                  0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{utf16[i + 1]} - 0xDC00));
      // Skips the low half, which would otherwise be taken for a lone one.
      ++i;
    } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      result.text += '?';
      result.whole = false;
    } else {
      append_utf8(result.text, unit);
    }
  }
  return result;
}
