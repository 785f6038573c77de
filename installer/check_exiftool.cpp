#include "check_exiftool.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "console_window.h"
#include "exiftool_download.h"
#include "exiftool_package.h"
#include "folder_access.h"
#include "path_text.h"

namespace fs = std::filesystem;

namespace {

// The most files of a package that a message names one by one: a download that lost hundreds
// would otherwise fill the window.
constexpr std::size_t kMostNamed = 10;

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

// Names the files of `problems` in `folder`, at most kMostNamed, one an indented line. A
// manifest lists files only, so a missing folder shows as the files in it.
void name_problems(const std::vector<PartProblem>& problems, const fs::path& folder,
                   std::ostream& out) {
  std::size_t files = 0;
  for (const PartProblem& problem : problems) {
    if (problem.part.is_folder) continue;
    if (++files <= kMostNamed)
      out << "  " << path_text(folder / problem.part.relative) << ' ' << problem.problem
          << std::endl;
  }
  if (files > kMostNamed) out << "  and " << files - kMostNamed << " more files" << std::endl;
}

// Says that ExifTool is ready once the placed one has run, or else that the copy it came from
// looks damaged, which the user mends by downloading again: without a manifest, bytes equal to
// the download's prove only that the copy is whole. `from_download` tells whether the placed
// one is the download's (copied just now, or found equal to it), else only what was in place.
InstallEnd say_ready(const InstallPlaces& places, InstallEnd end, bool from_download,
                     std::istream& in, std::ostream& out) {
  if (places.try_run) {
    const fs::path program = places.exiflocal / "exiftool.exe";
    if (const auto ran = places.try_run(program); !ran) {
      const std::string copy = from_download ? std::string("the ExifTool in the download")
                                             : "the ExifTool in " + path_text(places.exiflocal);
      out << "ExifTool does not run from " << path_text(program) << " (" << ran.error() << "), so "
          << copy
          << " looks damaged. Kestrune is not ready yet: download Kestrune again, unpack it and "
             "run the new download's kestrune_install."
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
  print_commands(lock_down_commands(folder), out);
  return true;
}

// Makes the folder ExifTool goes in when nothing stands there; the error is the whole message.
std::expected<void, std::string> make_folder(const InstallPlaces& places, std::ostream& out) {
  std::error_code ec;
  // symlink_status, so that even a broken link standing at the folder's place is left alone.
  const fs::file_status status = fs::symlink_status(places.exiflocal, ec);
  // A path that does not exist sets `ec` too; only a status of none means it could not be read.
  if (status.type() == fs::file_type::none)
    return std::unexpected("Could not look at " + path_text(places.exiflocal) + ": " +
                           ec.message());
  if (status.type() != fs::file_type::not_found) return {};
  const auto made = create_protected_folder(places.exiflocal);
  if (!made) {
    return std::unexpected("Could not create the folder " + path_text(places.exiflocal) +
                           " with permissions of its own: " + made.error());
  }
  // Said once, as the folder is made: every later run by another user warns about it.
  if (!made->empty()) {
    out << "This Setup does not run as an administrator, so " << path_text(places.exiflocal)
        << " is yours: other users of this PC will be warned about it until an administrator "
           "runs these lines, one at a time, "
        << where_to_run_commands() << ":" << std::endl;
    print_commands(lock_down_commands(places.exiflocal), out);
  }
  return {};
}

// Copies what places.exiflocal lacks of the download's package, proves that it runs, reports
// the outcome and waits for the user to press Enter.
InstallEnd move(const InstallPlaces& places, const Download& download, std::istream& in,
                std::ostream& out) {
  std::error_code ec;
  if (!fs::is_directory(places.exiflocal, ec)) {
    return report_failure("Could not copy ExifTool into " + path_text(places.exiflocal) +
                              ": something other than a folder stands there and was left as it is.",
                          in, out);
  }
  out << "Copying ExifTool to C: Drive..." << std::endl;
  if (const auto copied = copy_missing_parts(download.parts, download.folder, places.exiflocal);
      !copied) {
    return report_failure(copied.error(), in, out);
  }
  // The copy is measured against the manifest once more: a disk that kept other bytes than it
  // was given is never called ready.
  if (download.has_manifest) {
    if (const auto wrong = parts_not_in_place(download.parts, download.folder, places.exiflocal);
        !wrong.empty()) {
      out << "ExifTool was copied, but what is now in " << path_text(places.exiflocal)
          << " is not what the download holds:" << std::endl;
      name_problems(wrong, places.exiflocal, out);
      return report_failure("The disk may be failing, or another program changed the files.", in,
                            out);
    }
  }
  const InstallEnd end = say_ready(places, InstallEnd::copied, true, in, out);
  if (end == InstallEnd::copied) wait_for_enter(in, out);
  return end;
}

// The parts of the download's package that are not as its manifest describes them: none
// without a manifest, where only the bytes of the download can be compared.
std::vector<PartProblem> damage_in(const Download& download) {
  if (!download.has_manifest) return {};
  return parts_not_in_place(download.parts, download.folder, download.folder);
}

// Says that the download is damaged, naming how, before anything is made or copied, and what
// the user does about it: this download would place the same damaged files again.
InstallEnd say_damaged_download(const InstallPlaces& places, const Download& download,
                                const std::vector<PartProblem>& damage, std::istream& in,
                                std::ostream& out) {
  out << "The ExifTool in the download is damaged, so nothing was copied to "
      << path_text(places.exiflocal) << ":" << std::endl;
  if (!download.damaged.empty()) out << "  " << download.damaged << std::endl;
  name_problems(damage, download.folder, out);
  out << "Kestrune is not ready yet: download Kestrune again, unpack it with \"Extract All...\" "
         "and run the new download's kestrune_install. If an antivirus program took a file away, "
         "tell it to allow that file first."
      << std::endl;
  wait_for_enter(in, out);
  return InstallEnd::failed;
}

}  // namespace

InstallEnd check_exiftool(const InstallPlaces& places, std::istream& in, std::ostream& out) {
  out << "To set up Kestrune, I'm going to copy ExifTool to your C: drive..." << std::endl;
  const auto download = find_download(places.cwd, places.program_folder, places.exiflocal);
  if (!download) return report_failure(download.error(), in, out);
  std::error_code ec;
  // Without a download, an installed exiftool.exe counts as whole: nothing tells otherwise.
  // With a manifest, the installation is measured against it, whatever the download holds.
  const bool installed =
      fs::is_regular_file(places.exiflocal / "exiftool.exe", ec) && download->damaged.empty() &&
      (!download->found ||
       parts_not_in_place(download->parts, download->folder, places.exiflocal).empty());
  // A damaged download is named before anything is made or copied.
  if (!installed && download->found) {
    const auto damage = damage_in(*download);
    if (!download->damaged.empty() || !damage.empty())
      return say_damaged_download(places, *download, damage, in, out);
  }
  if (const auto made = make_folder(places, out); !made)
    return report_failure(made.error(), in, out);
  // A folder just made is checked too: should the system not have kept its permissions, the
  // user hears of it.
  const bool warned = warn_if_open(places.exiflocal, out);
  if (installed) {
    const InstallEnd end =
        say_ready(places, InstallEnd::already_installed, download->found, in, out);
    if (end == InstallEnd::failed) return end;
    // A window of its own closes as the setup ends: the warning stays until it has been read.
    if (warned && console_of_its_own()) wait_for_enter(in, out);
    return InstallEnd::already_installed;
  }
  if (!download->found) {
    out << "ExifTool is not in your Current Working Directory. Please run this Setup from the "
           "directory where you downloaded Kestrune."
        << std::endl;
    wait_for_enter(in, out);
    return InstallEnd::source_missing;
  }
  return move(places, *download, in, out);
}

int exit_status(InstallEnd end) {
  return end == InstallEnd::failed ? 1 : 0;
}
