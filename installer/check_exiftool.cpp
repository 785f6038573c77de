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

// The download's exiftool folder: in the working folder, else beside the setup's own program.
fs::path exiftool_folder(const InstallPlaces& places) {
  std::error_code ec;
  const fs::path in_cwd = places.cwd / "exiftool";
  if (fs::is_regular_file(in_cwd / "exiftool.exe", ec) || places.program_folder.empty())
    return in_cwd;
  const fs::path beside = places.program_folder / "exiftool";
  return fs::is_regular_file(beside / "exiftool.exe", ec) ? beside : in_cwd;
}

// Says that ExifTool is ready once the placed one has run, or else that the download looks
// damaged, which the user mends by downloading again: bytes equal to the download's prove only
// that the copy is whole.
InstallEnd say_ready(const InstallPlaces& places, InstallEnd end, std::istream& in,
                     std::ostream& out) {
  if (places.try_run) {
    const fs::path program = places.exiflocal / "exiftool.exe";
    if (const auto ran = places.try_run(program); !ran) {
      // Not "run this Setup again": the same download would place the same damaged files.
      out << "ExifTool does not run from " << path_text(program) << " (" << ran.error()
          << "), so the ExifTool in the download looks damaged. Kestrune is not ready yet: "
             "download Kestrune again, unpack it and run the new download's kestrune_install."
          << std::endl;
      wait_for_enter(in, out);
      return InstallEnd::failed;
    }
  }
  out << "Kestrune is ready!" << std::endl;
  return end;
}

// Prints the commands, one a line, indented under the words that say why they are needed.
void print_commands(const std::vector<std::string>& commands, std::ostream& out) {
  for (const std::string& command : commands) out << "  " << command << std::endl;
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
  const auto found = untrusted_in(folder, folder / "exiftool.exe");
  if (!found) {
    out << "Could not check who may change what is in " << path_text(folder) << ": "
        << found.error() << std::endl;
    return true;
  }
  if (found->empty()) return false;
  out << "Warning: " << who_may_change(*found, path_text(folder), account_name)
      << ", so they could put a program of their own in ExifTool's place, which Kestrune would "
         "then run. An administrator can stop that by running these lines, one at a time, "
      << where_to_run_commands() << ":" << std::endl;
  print_commands(lock_down_commands(folder, *found), out);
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
    const auto made = create_protected_folder(places.exiflocal);
    if (!made) {
      return report_failure("Could not create the folder " + path_text(places.exiflocal) +
                                " with permissions of its own: " + made.error(),
                            in, out);
    }
    // Said once, as the folder is made: every later run by another user warns about it.
    if (!made->empty()) {
      out << "This Setup does not run as an administrator, so " << path_text(places.exiflocal)
          << " is yours: other users of this PC will be warned about it until an administrator "
             "runs these lines, one at a time, "
          << where_to_run_commands() << ":" << std::endl;
      print_commands(lock_down_commands(places.exiflocal, *made), out);
    }
  }
  // A folder just made is checked too: should the system not have kept its permissions, the
  // user hears of it.
  const bool warned = warn_if_open(places.exiflocal, out);
  if (is_installed(places)) {
    const InstallEnd end = say_ready(places, InstallEnd::already_installed, in, out);
    if (end == InstallEnd::failed) return end;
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
  const InstallEnd end = say_ready(places, InstallEnd::copied, in, out);
  if (end == InstallEnd::copied) wait_for_enter(in, out);
  return end;
}

int exit_status(InstallEnd end) {
  return end == InstallEnd::failed ? 1 : 0;
}
