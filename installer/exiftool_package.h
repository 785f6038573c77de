#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

// One file or folder of the ExifTool package, relative to the folder that holds exiftool.exe.
struct PackagePart {
  std::filesystem::path relative;
  bool is_folder = false;
  std::uintmax_t size = 0;  // a file's size in the download
};

// Lists exiftool.exe and, when the download has it, the whole exiftool_files folder beside it
// (the runtime that today's exiftool.exe needs). Each folder comes before its contents, and
// exiftool.exe comes last.
std::expected<std::vector<PackagePart>, std::string> package_contents(
    const std::filesystem::path& source);

// Whether `part` of the package in `source` already stands in `target` as the same kind of
// entry, file or folder, a file with the very bytes of the download's. A copy cut short, or a
// file of the right size that a power cut left zero-filled, is not.
bool is_in_place(const PackagePart& part, const std::filesystem::path& source,
                 const std::filesystem::path& target);

// Copies into `target` the parts of the package in `source` that it lacks, and replaces each
// file there whose bytes differ from the download's; nothing else already there is touched.
// The error says what failed and where.
std::expected<void, std::string> copy_missing_parts(const std::filesystem::path& source,
                                                    const std::filesystem::path& target);
