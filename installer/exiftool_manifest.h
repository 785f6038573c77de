#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The manifest that a release carries beside its exiftool.exe: one line for each file of the
// ExifTool package that the setup places, made when the release was built. Its first line is
// kManifestHeader; each further line is
//   <SHA-256, 64 lower-case hex digits> <size in bytes> <path>
// with the path relative to the folder of exiftool.exe, in UTF-8, names divided by '/'.
inline constexpr std::string_view kManifestName = "kestrune-manifest.txt";
inline constexpr std::string_view kManifestHeader = "Kestrune ExifTool package manifest 1";

struct ManifestEntry {
  std::string path;  // "exiftool.exe", or a path under "exiftool_files/"
  std::uintmax_t size = 0;
  std::string sha256;
};

// The longest manifest read: many times the package's few hundred lines.
inline constexpr std::size_t kLongestManifest = 1 << 20;

// Reads a manifest's text. It must name exiftool.exe and otherwise only files under
// exiftool_files, each once (letter case aside, as Windows compares names), none inside
// another, by names that Windows can hold as they are. The error names the first line that is
// not so.
std::expected<std::vector<ManifestEntry>, std::string> parse_manifest(std::string_view text);

// The manifest in `folder`: nothing when there is none, the error when it cannot be read, is
// longer than kLongestManifest or is no manifest.
std::expected<std::optional<std::vector<ManifestEntry>>, std::string> read_manifest(
    const std::filesystem::path& folder);
