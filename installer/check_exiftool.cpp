#include "check_exiftool.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "exiftool_package.h"
#include "folder_access.h"
#include "path_text.h"

namespace fs = std::filesystem;

namespace {

void wait_for_enter(std::istream& in, std::ostream& out) {
  out << "Enter To Exit" << std::flush;
  std::string ignored;
  std::getline(in, ignored);
}

InstallEnd report_failure(const std::string& what, std::istream& in, std::ostream& out) {
  out << what << std::endl;
  out << "Kestrune is not ready yet: once that is put right, run this Setup again." << std::endl;
  wait_for_enter(in, out);
  return InstallEnd::failed;
}

fs::path exiftool_folder(const InstallPlaces& places) {
  return places.cwd / "exiftool";
}

// An installed exiftool.exe counts as ready, wherever the installer was started from, unless the
// download beside it shows that parts of the package are missing from the installation.
bool is_installed(const InstallPlaces& places) {
  std::error_code ec;
  if (!fs::is_regular_file(places.exiflocal / "exiftool.exe", ec)) return false;
  if (!fs::is_regular_file(exiftool_folder(places) / "exiftool.exe", ec)) return true;
  const auto parts = package_contents(exiftool_folder(places));
  // An unreadable download is left to `move`, which says what failed.
  return parts && std::ranges::all_of(*parts, [&](const PackagePart& part) {
           return is_in_place(part, places.exiflocal);
         });
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// Says in one line when others than administrators and the owner may change what is in the
// folder, since kestrune_main runs what stands there as whoever builds a list. Nothing is changed.
void warn_if_open(const fs::path& folder, std::ostream& out) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  const auto who = who_may_change(folder);
  if (!who) {
    out << "Could not check who may change what is in " << path_text(folder) << ": " << who.error()
        << std::endl;
  } else if (!who->empty()) {
    out << "Warning: " << listed(*who) << " may change what is in " << path_text(folder)
        << ", so they could put a program of their own in ExifTool's place; an administrator can "
           "stop that with: "
        << lock_down_command(folder) << std::endl;
  }
}

}  // namespace

InstallEnd check_exiftool(const InstallPlaces& places, std::istream& in, std::ostream& out) {
  out << "To set up Kestrune, I'm going to copy ExifTool to your C: drive..." << std::endl;
  std::error_code ec;
  // symlink_status, so that even a broken link standing at the folder's place is left alone.
  const fs::file_status status = fs::symlink_status(places.exiflocal, ec);
  // A path that does not exist sets `ec` too; only a status of none means it could not be read.
  if (status.type() == fs::file_type::none) {
    return report_failure("Could not look at " + path_text(places.exiflocal) + ": " + ec.message(),
                          in, out);
  }
  if (status.type() == fs::file_type::not_found) {
    if (const auto made = create_protected_folder(places.exiflocal); !made) {
      return report_failure("Could not create the folder " + path_text(places.exiflocal) +
                                " with permissions of its own: " + made.error(),
                            in, out);
    }
  }
  // A folder just made is checked too: should the system not have kept its permissions, the
  // user hears of it.
  warn_if_open(places.exiflocal, out);
  if (is_installed(places)) {
    out << "Kestrune is ready!" << std::endl;
    return InstallEnd::already_installed;
  }
  return move(places, in, out);
}

InstallEnd move(const InstallPlaces& places, std::istream& in, std::ostream& out) {
  const fs::path path = exiftool_folder(places) / "exiftool.exe";
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    out << "ExifTool is not in your Current Working Directory. Please run this Setup from the "
           "directory where you downloaded Kestrune."
        << std::endl;
    wait_for_enter(in, out);
    return InstallEnd::source_missing;
  }
  if (!fs::is_directory(places.exiflocal, ec)) {
    return report_failure("Could not copy ExifTool into " + path_text(places.exiflocal) +
                              ": something other than a folder stands there and was left as it is.",
                          in, out);
  }
  out << "Copying ExifTool to C: Drive..." << std::endl;
  if (const auto copied = copy_missing_parts(exiftool_folder(places), places.exiflocal); !copied) {
    return report_failure(copied.error(), in, out);
  }
  out << "Kestrune is ready!" << std::endl;
  wait_for_enter(in, out);
  return InstallEnd::copied;
}

int exit_status(InstallEnd end) {
  return end == InstallEnd::failed ? 1 : 0;
}
