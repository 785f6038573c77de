#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "full_path.h"
#include "long_path.h"

namespace fs = std::filesystem;

namespace {

// A value that Windows keeps as wide text, read whole however long it is.
template <class Read>
std::wstring read_text(Read read) {
  std::wstring text(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = read(static_cast<DWORD>(text.size()), text.data());
    if (length == 0) return {};
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.resize(length + 1);
  }
}

}  // namespace

fs::path long_path(const fs::path& path) {
  // Made by hand: Windows' own GetFullPathNameW cuts the dots and spaces that end the last name
  // and turns a name such as "CON" into the device, so "Roll." would read the folder "Roll".
  const std::wstring current =
      read_text([](DWORD size, wchar_t* text) { return GetCurrentDirectoryW(size, text); });
  // Windows keeps the current folder of every other drive in a hidden variable "=D:".
  const auto drive_folder = [](wchar_t drive) -> std::optional<std::wstring> {
    const std::wstring name = {L'=', drive, L':'};
    std::wstring folder = read_text([&](DWORD size, wchar_t* text) {
      return GetEnvironmentVariableW(name.c_str(), text, size);
    });
    if (folder.empty()) return std::nullopt;
    return folder;
  };
  const std::optional<std::wstring> full = full_path(path.native(), current, drive_folder);
  return full ? fs::path(*full) : path;
}

fs::path long_path_join(const fs::path& folder, const fs::path& name) {
  // fs::path's "/" would read "\\?\" as a root of its own; plain text keeps the form whole.
  std::wstring joined = folder.native();
  if (!joined.ends_with(L'\\')) joined += L'\\';
  return fs::path(joined + name.native());
}
