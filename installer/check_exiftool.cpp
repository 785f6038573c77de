#include "check_exiftool.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "console_window.h"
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
           return is_in_place(part, exiftool_folder(places), places.exiflocal);
         });
}

// Says in one line when others than those trusted with ExifTool may change the folder or what
// is in it, or own it, since kestrune_main runs what stands there as whoever builds a list.
// Nothing is changed. True when it said anything.
bool warn_if_open(const fs::path& folder, std::ostream& out) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  const auto found = untrusted_in(folder);
  if (!found) {
    out << "Could not check who may change what is in " << path_text(folder) << ": "
        << found.error() << std::endl;
    return true;
  }
  if (found->empty()) return false;
  out << "Warning: ";
  if (!found->changers.empty())
    out << listed_in_words(found->changers) << " may change " << path_text(folder)
        << " or what is in it" << (found->owners.empty() ? "" : ", and ");
  if (!found->owners.empty())
    out << listed_in_words(found->owners) << (found->owners.size() == 1 ? " owns " : " own ")
        << (found->changers.empty() ? path_text(folder) : "it") << " or a file in it";
  out << ", so they could put a program of their own in ExifTool's place, which Kestrune would "
         "then run. An administrator can stop that with: "
      << lock_down_command(folder, *found) << std::endl;
  return true;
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
  const bool warned = warn_if_open(places.exiflocal, out);
  if (is_installed(places)) {
    out << "Kestrune is ready!" << std::endl;
    // A window of its own closes as the setup ends: the warning stays until it has been read.
    if (warned && console_of_its_own()) wait_for_enter(in, out);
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
