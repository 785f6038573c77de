#include "exiftool_setup.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>
#include <system_error>

#include "check_exiftool.h"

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
  const InstallPlaces places{fs::current_path(ignored), fs::path(L"C:\\") / L"exiftool"};
  const int status = exit_status(check_exiftool(places, in, out));
  SetConsoleOutputCP(code_page);
  return status;
}
