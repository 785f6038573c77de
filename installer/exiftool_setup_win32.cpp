#include "exiftool_setup.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>
#include <system_error>

#include "check_exiftool.h"
#include "exiftool_run.h"

namespace fs = std::filesystem;

int set_up_exiftool(std::istream& in, std::ostream& out) {
  SetConsoleTitleW(L"Kestrune Setup");
  // The messages name paths in UTF-8; the console's own code page would garble accented folder
  // names. The console may be the user's cmd window, so its code page is given back at the end.
  const UINT code_page = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  // Should the working folder be unreadable, the empty path leaves the source relative to it,
  // which names the same file.
  std::error_code ignored;
  // Only whether the placed ExifTool runs counts here, not which version it is.
  auto runs = [](const fs::path& program) -> std::expected<void, std::string> {
    if (auto version = run_exiftool_version(program); !version)
      return std::unexpected(version.error());
    return {};
  };
  InstallPlaces places{fs::current_path(ignored), fs::path(L"C:\\") / L"exiftool", {}, runs};
  // Its own folder, as "Run as administrator" starts it in System32.
  std::wstring own(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size()));
    if (size == 0) break;
    if (size < own.size()) {
      places.program_folder = fs::path(own.substr(0, size)).parent_path();
      break;
    }
    own.resize(own.size() * 2);
  }
  const int status = exit_status(check_exiftool(places, in, out));
  SetConsoleOutputCP(code_page);
  return status;
}
