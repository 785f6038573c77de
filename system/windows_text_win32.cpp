/*
 * Converts text between UTF-8 and the wide form of the Windows API, and words error codes for
 * messages. windows_failure and windows_error both build on windows_reason, which fetches the
 * system's text, replaces its inserts and trims its end.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "utf16_text.h"
#include "windows_text.h"

std::wstring wide_text(std::string_view utf8) {
  // MultiByteToWideChar treats a length of 0 as an error.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The first call only counts the wide characters; the second fills them in.
  std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string utf8_text(std::wstring_view wide) {
  // wchar_t has 16 bits on Windows, so each unit is copied unchanged, lone surrogates included.
  return utf8_from_utf16(std::u16string(wide.begin(), wide.end())).text;
}

namespace {

// Some system texts hold inserts ("%1 is not a valid Win32 application") that only the failed
// call could fill; each is named plainly instead.
std::wstring without_inserts(std::wstring text) {
  for (std::size_t at = 0; (at = text.find(L'%', at)) != std::wstring::npos;) {
    std::size_t end = at + 1;
    while (end < text.size() && iswdigit(text[end])) ++end;
    // A "%" without a number is no insert and stays.
    if (end == at + 1) {
      ++at;
      continue;
    }
    // A format such as "!d!" may follow the number.
    if (end < text.size() && text[end] == L'!')
      end = std::min(text.find(L'!', end + 1), text.size() - 1) + 1;
    // "%1 is not a valid" becomes "the file is not a valid". The search goes on from the new text,
    // which holds no "%".
    text.replace(at, end - at, L"the file");
  }
  return text;
}

}  // namespace

std::string windows_reason(unsigned long error) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence the
  // cast; LocalFree must release it.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // A code the system has no text for is given by number, as in "Windows error 12345".
  if (length == 0) return "Windows error " + std::to_string(error);
  std::wstring reason = without_inserts(std::wstring(text, length));
  LocalFree(text);
  while (!reason.empty() &&
         (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' '))
    reason.pop_back();
  return utf8_text(reason);
}

std::string windows_failure(std::string_view call, unsigned long error) {
  return std::string(call) + ": " + windows_reason(error);
}

std::string windows_error(std::string_view call, unsigned long error) {
  std::string reason = windows_reason(error);
  while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ' ||
                             reason.back() == '\r' || reason.back() == '\n'))
    reason.pop_back();
  return std::string(call) + ": " + reason;
}
