#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <system_error>

#include "exiftool_reader.h"

namespace fs = std::filesystem;

namespace {

// exiftool.exe in one of the folders of PATH, or nothing. The working folder is not searched:
// it is the user's, and a program there must not be run by chance.
fs::path exiftool_on_path() {
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(size, L'\0');
  if (size == 0 || GetEnvironmentVariableW(L"PATH", path.data(), size) != size - 1) return {};
  path.pop_back();
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring folder = path.substr(start, end - start);
    // A folder with a ';' in its name is written in quotes.
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
      folder = folder.substr(1, folder.size() - 2);
    std::error_code ignored;
    if (!folder.empty() && fs::is_regular_file(fs::path(folder) / L"exiftool.exe", ignored))
      return fs::path(folder) / L"exiftool.exe";
    start = end + 1;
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
