/*
 * Matches the clip's stem plus M01.XML against its folder's listing, ignoring ASCII case.
 */
#include "sony_sidecar.h"

#include "ascii_case.h"
#include "clip_tags.h"
#include "long_path.h"

namespace fs = std::filesystem;

std::optional<SideFile> sony_sidecar(const FoundFile& clip) {
  if (!clip.beside) return std::nullopt;
  fs::path wanted = clip.name.stem();
  wanted += "M01.XML";
  const auto lower = ascii_lower(wanted.native());
  for (const fs::path& name : *clip.beside) {
    if (ascii_lower(name.native()) != lower) continue;
    // Joins the listing's own spelling, not the built name, so the path keeps the file's real
    // letter case.
    auto given = exiftool_file_path(long_path_join(clip.path.parent_path(), name));
    if (!given) return std::nullopt;
    return SideFile{*given, sidecar_request()};
  }
  return std::nullopt;
}
