#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "list_text.h"
#include "windows_text.h"

ListText list_text(std::string_view utf8) {
  // A system set to UTF-8 as its ANSI code page holds every name as it is (and refuses the
  // replacement options below).
  if (GetACP() == CP_UTF8) return {std::string(utf8), true};
  const std::wstring wide = wide_text(utf8);
  if (wide.empty()) return {};
  // Best fit would turn a character the code page lacks into a look-alike, which can be a quote
  // or a dash; a '?' shows plainly that the name was changed.
  const int size = static_cast<int>(wide.size());
  BOOL replaced = FALSE;
  std::string bytes(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                        "?", &replaced),
                    '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(),
                      static_cast<int>(bytes.size()), "?", &replaced);
  return {bytes, !replaced};
}
