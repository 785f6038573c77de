#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "exiftool_manifest.h"

// One file or folder of the ExifTool package, relative to the folder that holds exiftool.exe.
struct PackagePart {
  std::filesystem::path relative;
  bool is_folder = false;
  std::uintmax_t size = 0;  // a file's size in the download, or as the manifest gives it
  // A file's SHA-256 as the manifest gives it; empty without a manifest, when the download's
  // own bytes are the measure.
  std::string sha256;
};

// Lists exiftool.exe and, when the download has it, the whole exiftool_files folder beside it
// (the runtime that today's exiftool.exe needs). Each folder comes before its contents, and
// exiftool.exe comes last.
std::expected<std::vector<PackagePart>, std::string> package_contents(
    const std::filesystem::path& source);

// The parts that a release's manifest lists, each folder on the way before what is in it, and
// exiftool.exe last.
std::vector<PackagePart> manifest_parts(const std::vector<ManifestEntry>& manifest);

// Why `part` of the package in `source` does not stand in `folder` as it should, in the words
// that follow its path, such as "is missing"; empty when it does. A part with a SHA-256 is
// measured against the manifest, any other against the download's own bytes.
std::string part_problem(const PackagePart& part, const std::filesystem::path& source,
                         const std::filesystem::path& folder);

// A part of the package that does not stand in a folder as it should, and why (part_problem).
struct PartProblem {
  PackagePart part;
  std::string problem;
};

// The parts of `parts` that do not stand in `folder` as they should, in their order.
std::vector<PartProblem> parts_not_in_place(const std::vector<PackagePart>& parts,
                                            const std::filesystem::path& source,
                                            const std::filesystem::path& folder);

// Whether `part` of the package in `source` already stands in `target` as the same kind of
// entry, file or folder, a file with the very bytes of the download's (or the manifest's). A
// copy cut short, or a file of the right size that a power cut left zero-filled, is not.
bool is_in_place(const PackagePart& part, const std::filesystem::path& source,
                 const std::filesystem::path& target);

// Why `part` of the package in `source` cannot be copied into `target`, as the whole message:
// something of another kind stands in its place (a file where a folder belongs, a folder or a
// link to other bytes where a file belongs), which the copy leaves as it is. Empty when nothing
// stands in the way.
std::string in_the_way(const PackagePart& part, const std::filesystem::path& source,
                       const std::filesystem::path& target);
// The message of in_the_way for the first of `parts` that something stands in the way of.
std::string first_in_the_way(const std::vector<PackagePart>& parts,
                             const std::filesystem::path& source,
                             const std::filesystem::path& target);

// Copies into `target` the `parts` of the package in `source` that it lacks, and replaces each
// file there that is not as it should be; nothing else already there is touched. The error
// says what failed and where.
std::expected<void, std::string> copy_missing_parts(const std::vector<PackagePart>& parts,
                                                    const std::filesystem::path& source,
                                                    const std::filesystem::path& target);
