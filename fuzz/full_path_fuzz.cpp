// The full path of a Windows folder answer, made by hand: any answer gives an extended-length
// path or none, with no "." or ".." left in it, and the path it gives names itself again.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "full_path.h"
#include "fuzz_check.h"

namespace {

// The current folders an answer may be joined to, chosen by the input's first byte.
constexpr std::wstring_view kCurrent[] = {L"C:\\Shoot",   L"\\\\nas\\media\\Day 1",
                                          L"\\\\?\\D:\\", L"\\\\?\\UNC\\nas\\media",
                                          L"C:\\",        L""};

std::optional<std::wstring> drive_folder(wchar_t drive) {
  if (drive == L'E') return L"E:\\Rushes\\Roll.";
  if (drive == L'F') return L"relative";
  return std::nullopt;
}

bool has_dot_name(std::wstring_view path) {
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(L'\\', start);
    if (end == std::wstring_view::npos) end = path.size();
    const std::wstring_view name = path.substr(start, end - start);
    if (name == L"." || name == L"..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::wstring_view current = kCurrent[data[0] % std::size(kCurrent)];
  // Two bytes a UTF-16 unit, as Windows gives a typed answer.
  std::wstring answer;
  for (std::size_t i = 1; i + 1 < size; i += 2)
    answer += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  const std::optional<std::wstring> full = full_path(answer, current, drive_folder);
  // A path in the extended-length form is kept as it is, and so is a device's ("\\\\.\\pipe").
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  const bool device = answer.size() >= 4 && separator(answer[0]) && separator(answer[1]) &&
                      answer[2] == L'.' && separator(answer[3]) &&
                      !(answer.size() > 5 && answer[5] == L':' &&
                        ((answer[4] | 0x20) >= L'a' && (answer[4] | 0x20) <= L'z'));
  if (!full || answer.starts_with(L"\\\\?\\") || device) return 0;
  fuzz_check(full->starts_with(L"\\\\?\\"), "a full path is in the extended-length form");
  const std::wstring_view below = std::wstring_view(*full).substr(4);
  fuzz_check(!has_dot_name(below), "no . or .. name is left");
  // The same path in its plain form names itself.
  const std::wstring plain =
      below.starts_with(L"UNC\\") ? L"\\\\" + std::wstring(below.substr(4)) : std::wstring(below);
  fuzz_check(full_path(plain, L"C:\\", nullptr) == full, "a full path names itself again");
  return 0;
}
