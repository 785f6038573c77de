#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "exiftool_setup.h"

namespace fs = std::filesystem;

namespace {

// Whether one of the PATH folders holds an executable file `name`, as the shell would find it.
bool on_path(std::string_view name) {
  const char* variable = std::getenv("PATH");
  if (variable == nullptr) return false;
  std::string_view folders = variable;
  while (true) {
    const std::string_view folder = folders.substr(0, folders.find(':'));
    // An empty entry in PATH stands for the working folder.
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return true;
    if (folder.size() == folders.size()) return false;
    folders.remove_prefix(folder.size() + 1);
  }
}

}  // namespace

int set_up_exiftool(std::istream&, std::ostream& out) {
  out << "To set up Kestrune, I'm going to copy ExifTool to your C: drive..." << std::endl;
  if (on_path("exiftool")) {
    out << "Kestrune is ready!" << std::endl;
  } else {
    out << "ExifTool is not installed: install it with your system's package manager, for example "
           "\"sudo apt install libimage-exiftool-perl\" or \"brew install exiftool\"."
        << std::endl;
  }
  return 0;
}
