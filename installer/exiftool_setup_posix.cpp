/*
 * Finds exiftool along PATH, runs it once for its version, and reports the outcome both in words
 * and as the exit status: 0 when it answered, 1 when it was not found or gave no version. Nothing
 * is installed here, and the input stream goes unread.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "exiftool_run.h"
#include "exiftool_setup.h"
#include "path_text.h"

namespace fs = std::filesystem;

namespace {

// The executable file `name` in the first PATH folder that holds one, as the shell finds it and
// kestrune_main runs it.
std::optional<fs::path> on_path(std::string_view name) {
  const char* variable = std::getenv("PATH");
  if (variable == nullptr) return std::nullopt;
  std::string_view folders = variable;
  while (true) {
    // Without a ':' left, find gives npos and substr takes the rest: "/usr/bin:/bin" yields
    // "/usr/bin", then "/bin".
    const std::string_view folder = folders.substr(0, folders.find(':'));
    // An empty entry in PATH stands for the working folder.
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
    std::error_code ec;
    // access alone would accept a folder that may be searched; with `ec`, an unreadable entry is
    // passed over instead of throwing.
    if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    // Tested before remove_prefix, which must not step past the end; after a trailing ':' one
    // empty entry is still tried.
    if (folder.size() == folders.size()) return std::nullopt;
    folders.remove_prefix(folder.size() + 1);
  }
}

}  // namespace

int set_up_exiftool(std::istream&, std::ostream& out) {
  out << "To set up Kestrune, I'm looking for ExifTool on your PATH..." << std::endl;
  const std::optional<fs::path> found = on_path("exiftool");
  if (!found) {
    out << "ExifTool is not on your PATH: install it with your system's package manager, for "
           "example \"sudo apt install libimage-exiftool-perl\" or \"brew install exiftool\", "
           "then run this setup again."
        << std::endl;
    return 1;
  }
  // An executable file may still fail to run, for example when a Perl module is missing.
  const auto version = run_exiftool_version(*found);
  if (!version) {
    out << "ExifTool does not run from " << path_text(*found) << " (" << version.error()
        << "): install it again with your system's package manager, for example \"sudo apt "
           "install --reinstall libimage-exiftool-perl\", then run this setup again."
        << std::endl;
    return 1;
  }
  out << "ExifTool " << *version << " is at " << path_text(*found)
      << ", on your PATH, which is where Kestrune runs it from." << std::endl;
  out << "Kestrune is ready!" << std::endl;
  return 0;
}
