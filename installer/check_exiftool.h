#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

// Where the installer copies from and to, and how it proves that what it placed runs. The
// program passes its fixed places; tests pass temporary folders.
struct InstallPlaces {
  std::filesystem::path cwd;  // the working folder, which holds the download's exiftool folder
  std::filesystem::path exiflocal;  // the folder ExifTool is placed in, C:\exiftool on Windows
  // The folder of the setup's own program, where the download's exiftool folder is looked for
  // when the working folder has none: "Run as administrator" starts the setup in System32.
  // Empty: only the working folder is looked in.
  std::filesystem::path program_folder;
  // Runs the placed exiftool.exe once ("-ver"), within a time limit; the error says why it did
  // not run. Empty: nothing is run.
  std::function<std::expected<void, std::string>(const std::filesystem::path& program)> try_run;
};

// How a run of the installer ended.
enum class InstallEnd { already_installed, copied, source_missing, failed };

// Prints the opening line, then reports ExifTool as ready when places.exiflocal holds the whole
// package and it runs. Otherwise it copies what places.exiflocal lacks of the package in the
// download's exiftool folder (in places.cwd, else in places.program_folder), proves that it
// runs, reports the outcome and waits for the user to press Enter. Where the download carries a
// manifest, the package is what the manifest lists and each file is measured against it, in
// the download before anything is copied and in places.exiflocal; a damaged download is named
// file by file and never copied from. When nothing stands at places.exiflocal, it first creates
// that folder so that only administrators (and, for a setup that is no administrator, the user)
// may change it; when others may change what is in the folder, it says so and leaves the folder
// as it is.
InstallEnd check_exiftool(const InstallPlaces& places, std::istream& in, std::ostream& out);

// The program's exit status for an end: 0 for every orderly end, 1 when the installation failed,
// so that a script running the installer can tell.
int exit_status(InstallEnd end);
