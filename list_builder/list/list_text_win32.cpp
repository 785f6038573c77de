#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "list_text.h"
#include "utf16_text.h"
#include "windows_text.h"

namespace {

// The text in the ANSI code page; `replaced` tells whether a character had to become '?'.
std::string ansi_bytes(std::wstring_view wide, BOOL& replaced) {
  // Best fit would turn a character the code page lacks into a look-alike, which can be a quote
  // or a dash; a '?' shows plainly that the name was changed.
  const int size = static_cast<int>(wide.size());
  replaced = FALSE;
  std::string bytes(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                        "?", &replaced),
                    '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(),
                      static_cast<int>(bytes.size()), "?", &replaced);
  return bytes;
}

// The text composed (NFC): a name written on a Mac spells "é" as "e" and a combining accent,
// which the code page holds only as the one character. The text as it is where Windows cannot
// compose it (a lone surrogate).
std::wstring composed(const std::wstring& wide) {
  const int size = static_cast<int>(wide.size());
  int length = NormalizeString(NormalizationC, wide.data(), size, nullptr, 0);
  // The first length is an estimate; Windows gives the one it needs when it was too small.
  for (int tries = 0; length > 0 && tries < 3; ++tries) {
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    length = NormalizeString(NormalizationC, wide.data(), size, text.data(), length);
    if (length > 0) {
      text.resize(static_cast<std::size_t>(length));
      return text;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    length = -length;
  }
  return wide;
}

}  // namespace

ListText list_text(std::string_view utf8) {
  // A system set to UTF-8 as its ANSI code page holds every name as it is (and refuses the
  // replacement options below).
  if (GetACP() == CP_UTF8) return {std::string(utf8), true};
  const std::wstring wide = composed(wide_text(utf8));
  if (wide.empty()) return {};
  BOOL replaced = FALSE;
  std::string bytes = ansi_bytes(wide, replaced);
  if (!replaced) return {bytes, true};
  // Windows gives a '?' for each half of a character beyond the first 65,536 (an emoji), where
  // the user is told of one '?' a character: each character is taken on its own.
  bytes.clear();
  for (std::size_t i = 0; i < wide.size();) {
    const std::size_t length =
        is_high_surrogate(wide[i]) && i + 1 < wide.size() && is_low_surrogate(wide[i + 1]) ? 2 : 1;
    BOOL lost = FALSE;
    const std::string character = ansi_bytes(std::wstring_view(wide).substr(i, length), lost);
    bytes += lost ? "?" : character;
    i += length;
  }
  return {bytes, false};
}
