#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "long_path.h"

namespace fs = std::filesystem;

fs::path long_path(const fs::path& path) {
  const std::wstring& text = path.native();
  if (text.starts_with(LR"(\\?\)")) return path;
  // The full path as Windows makes it: the working folder or the drive's own put in front,
  // "/" as "\", "." and ".." taken out. Windows also cuts the spaces and dots that end the
  // last name, as it would when opening the path as typed.
  const DWORD size = GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD length = size == 0 ? 0 : GetFullPathNameW(text.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  if (full.starts_with(LR"(\\.\)") || full.starts_with(LR"(\\?\)"))
    return fs::path(LR"(\\?\)" + full.substr(4));
  if (full.starts_with(LR"(\\)")) return fs::path(LR"(\\?\UNC\)" + full.substr(2));
  return fs::path(LR"(\\?\)" + full);
}

fs::path long_path_join(const fs::path& folder, const fs::path& name) {
  // fs::path's "/" would read "\\?\" as a root of its own; plain text keeps the form whole.
  std::wstring joined = folder.native();
  if (!joined.ends_with(L'\\')) joined += L'\\';
  return fs::path(joined + name.native());
}
