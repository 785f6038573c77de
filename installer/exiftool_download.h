#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "exiftool_package.h"

// The download's ExifTool package as the setup finds it.
struct Download {
  bool found = false;            // whether a download's exiftool folder holds exiftool.exe
  std::filesystem::path folder;  // that folder
  // What its manifest lists, or without a manifest (a package put together by hand, a build
  // that is no release) what the folder holds.
  std::vector<PackagePart> parts;
  bool has_manifest = false;
  // Not empty when the manifest is there but cannot be used: the manifest's path and why.
  std::string damaged;
};

// Finds the download's exiftool folder: the one in `cwd`, else the one in `program_folder`
// (where not empty), and reads what its package holds. A folder that is `exiflocal` or lies
// inside it is passed over: started from C:\, the working folder's exiftool is C:\exiftool,
// which would be the installation checked against itself. The error says which folder could
// not be read.
std::expected<Download, std::string> find_download(const std::filesystem::path& cwd,
                                                   const std::filesystem::path& program_folder,
                                                   const std::filesystem::path& exiflocal);
