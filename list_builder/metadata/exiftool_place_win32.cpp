#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <system_error>

#include "exiftool_reader.h"
#include "long_path.h"
#include "path_text.h"
#include "path_variable.h"

namespace fs = std::filesystem;

namespace {

// exiftool.exe in one of the absolute folders of PATH, or nothing.
fs::path exiftool_on_path() {
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(size, L'\0');
  if (size == 0 || GetEnvironmentVariableW(L"PATH", path.data(), size) != size - 1) return {};
  path.pop_back();
  for (const std::wstring& folder : path_folders(path)) {
    std::error_code ignored;
    const fs::path program = fs::path(folder) / L"exiftool.exe";
    if (fs::is_regular_file(program, ignored)) return program;
  }
  return {};
}

}  // namespace

ExifToolPlace exiftool_place() {
  ExifToolPlace place{fs::path(L"C:\\exiftool\\exiftool.exe"),
                      "C:\\exiftool\\exiftool.exe and as exiftool.exe on your PATH",
                      "Run kestrune_install from the folder where you downloaded Kestrune, then "
                      "run Kestrune again."};
  // A user who installed ExifTool another way has it on PATH; what stands at the fixed place
  // still comes first, so that a broken installation there is reported rather than passed over.
  std::error_code ignored;
  if (!fs::exists(place.program, ignored)) {
    if (fs::path found = exiftool_on_path(); !found.empty()) place.program = found;
  }
  return place;
}

std::optional<fs::path> exiftool_file_path(const fs::path& file) {
  const fs::path absolute = long_path(file);
  if (path_utf8(absolute).whole) return absolute;
  // Short names are plain ASCII, where the volume makes them at all.
  const DWORD size = GetShortPathNameW(absolute.c_str(), nullptr, 0);
  std::wstring short_path(size, L'\0');
  if (size == 0 || GetShortPathNameW(absolute.c_str(), short_path.data(), size) != size - 1)
    return std::nullopt;
  short_path.pop_back();
  if (!path_utf8(short_path).whole) return std::nullopt;
  return fs::path(short_path);
}
