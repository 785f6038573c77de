#include "windows_error.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>

#include "path_text.h"

namespace {

// Some system texts hold inserts ("%1 is not a valid Win32 application") that only the failed
// call could fill; each is named plainly instead.
std::wstring without_inserts(std::wstring text) {
  for (std::size_t at = 0; (at = text.find(L'%', at)) != std::wstring::npos;) {
    std::size_t end = at + 1;
    while (end < text.size() && iswdigit(text[end])) ++end;
    if (end == at + 1) {
      ++at;
      continue;
    }
    // A format such as "!d!" may follow the number.
    if (end < text.size() && text[end] == L'!')
      end = std::min(text.find(L'!', end + 1), text.size() - 1) + 1;
    text.replace(at, end - at, L"the file");
  }
  return text;
}

}  // namespace

std::string reason_of(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0) return "Windows error " + std::to_string(error);
  std::wstring wide = without_inserts(std::wstring(text, length));
  LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ')) {
    wide.pop_back();
  }
  return path_text(std::filesystem::path(wide));
}
