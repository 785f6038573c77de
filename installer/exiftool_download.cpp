#include "exiftool_download.h"

#include <optional>
#include <system_error>

#include "exiftool_manifest.h"
#include "path_text.h"

namespace fs = std::filesystem;

namespace {

// Whether `folder` is `outer` or lies inside it, by what they are rather than how they are
// written: a name in other letter case, a short name or a link that leads there is that
// folder too.
bool lies_in(const fs::path& folder, const fs::path& outer) {
  std::error_code ec;
  for (fs::path at = fs::absolute(folder, ec).lexically_normal(); !ec; at = at.parent_path()) {
    if (fs::equivalent(at, outer, ec)) return true;
    if (at == at.parent_path()) return false;
    ec.clear();
  }
  return false;
}

// The download's exiftool folder, where one holds exiftool.exe.
std::optional<fs::path> download_folder(const fs::path& cwd, const fs::path& program_folder,
                                        const fs::path& exiflocal) {
  for (const fs::path& place : {cwd, program_folder}) {
    if (place.empty()) continue;
    const fs::path folder = place / "exiftool";
    std::error_code ec;
    if (fs::is_regular_file(folder / "exiftool.exe", ec) && !lies_in(folder, exiflocal))
      return folder;
  }
  return std::nullopt;
}

}  // namespace

std::expected<Download, std::string> find_download(const fs::path& cwd,
                                                   const fs::path& program_folder,
                                                   const fs::path& exiflocal) {
  Download download;
  const auto folder = download_folder(cwd, program_folder, exiflocal);
  if (!folder) return download;
  download.found = true;
  download.folder = *folder;
  const auto manifest = read_manifest(*folder);
  if (!manifest) {
    download.damaged =
        path_text(*folder / fs::path(kManifestName)) + " cannot be used (" + manifest.error() + ")";
    return download;
  }
  if (*manifest) {
    download.has_manifest = true;
    download.parts = manifest_parts(**manifest);
    return download;
  }
  auto contents = package_contents(*folder);
  if (!contents) return std::unexpected(contents.error());
  download.parts = std::move(*contents);
  return download;
}
