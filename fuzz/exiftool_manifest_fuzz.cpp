// A release's manifest of its ExifTool package, as the setup reads it: any bytes are either
// refused or give entries that name exiftool.exe once and otherwise only files under
// exiftool_files, by paths that cannot leave that folder, each once whatever its letter case;
// and the entries, written out again, read back as the same.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "ascii_case.h"
#include "exiftool_manifest.h"
#include "fuzz_check.h"

namespace {

// Whether no name of `path` is empty, "." or "..", and no character of it leads elsewhere.
bool stays_inside(std::string_view path) {
  if (path.find_first_of("\\:") != path.npos || path.find('\0') != path.npos) return false;
  for (std::size_t start = 0;;) {
    const std::size_t end = path.find('/', start);
    const std::string_view name = path.substr(start, end - start);
    if (name.empty() || name == "." || name == "..") return false;
    if (end == path.npos) return true;
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto entries = parse_manifest(text);
  if (!entries) return 0;
  std::set<std::string> seen;
  std::string again = std::string(kManifestHeader) + "\n";
  for (const ManifestEntry& entry : *entries) {
    fuzz_check(entry.path == "exiftool.exe" || entry.path.starts_with("exiftool_files/"),
               "a path is exiftool.exe or lies under exiftool_files");
    fuzz_check(stays_inside(entry.path), "a path cannot leave the package's folder");
    fuzz_check(seen.insert(ascii_lower(entry.path)).second, "each file is named once");
    fuzz_check(entry.sha256.size() == 64 &&
                   entry.sha256.find_first_not_of("0123456789abcdef") == std::string::npos,
               "a digest is 64 lower-case hex digits");
    again += entry.sha256 + " " + std::to_string(entry.size) + " " + entry.path + "\n";
  }
  fuzz_check(seen.contains("exiftool.exe"), "exiftool.exe is named");
  const auto read_again = parse_manifest(again);
  fuzz_check(read_again && read_again->size() == entries->size(), "written out, it reads again");
  for (std::size_t i = 0; i < entries->size(); ++i) {
    fuzz_check((*read_again)[i].path == (*entries)[i].path &&
                   (*read_again)[i].size == (*entries)[i].size &&
                   (*read_again)[i].sha256 == (*entries)[i].sha256,
               "written out, it reads as the same entries");
  }
  return 0;
}
