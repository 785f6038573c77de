/*
 * Converts text between UTF-8 and the wide strings of Windows, and words a Windows error number as
 * UTF-8 behind the call's name.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "utf16_text.h"
#include "windows_text.h"

std::wstring wide_text(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The first call only measures; given an explicit size, it counts no terminating null.
  std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string utf8_text(std::wstring_view wide) {
  return utf8_from_utf16(std::u16string(wide.begin(), wide.end())).text;
}

std::string windows_error(std::string_view call, unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // Copied before LocalFree releases the buffer; on failure text stays null, which LocalFree
  // accepts.
  std::wstring reason =
      length == 0 ? L"Windows error " + std::to_wstring(error) : std::wstring(text, length);
  LocalFree(text);
  // "Access is denied.\r\n" becomes "Access is denied".
  while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n' ||
                             reason.back() == L' ' || reason.back() == L'.')) {
    reason.pop_back();
  }
  return std::string(call) + ": " + utf8_text(reason);
}
