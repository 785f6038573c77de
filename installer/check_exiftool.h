#pragma once

#include <filesystem>
#include <iosfwd>

// Where the installer copies from and to. The program passes its fixed places; tests pass
// temporary folders.
struct InstallPlaces {
  std::filesystem::path cwd;  // the working folder, which holds the download's exiftool folder
  std::filesystem::path exiflocal;  // the folder ExifTool is placed in, C:\exiftool on Windows
};

// How a run of the installer ended.
enum class InstallEnd { already_installed, copied, source_missing, failed };

// Prints the opening line, then reports ExifTool as ready when places.exiflocal holds the whole
// package, or runs `move`. When nothing stands at places.exiflocal, it first creates that folder
// so that only administrators and the user may change it; when others may change what is in the
// folder, it says so in one line and leaves the folder as it is.
InstallEnd check_exiftool(const InstallPlaces& places, std::istream& in, std::ostream& out);

// Copies what places.exiflocal lacks of the package in places.cwd's exiftool folder, reports the
// outcome and waits for the user to press Enter.
InstallEnd move(const InstallPlaces& places, std::istream& in, std::ostream& out);

// The program's exit status for an end: 0 for every orderly end, 1 when the installation failed,
// so that a script running the installer can tell.
int exit_status(InstallEnd end);
