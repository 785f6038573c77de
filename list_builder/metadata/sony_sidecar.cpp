/*
 * Finds a clip's XML sidecar by looking up a path built from the clip's own in an index of
 * lower-cased relative paths; both sides must be lowered alike to match.
 */
#include "sony_sidecar.h"

#include "ascii_case.h"
#include "clip_tags.h"

namespace fs = std::filesystem;

FileIndex index_files(const std::vector<FoundFile>& files) {
  FileIndex index;
  // Of paths that differ only in case, emplace keeps the first.
  for (const FoundFile& file : files) index.emplace(ascii_lower(file.relative.native()), file.path);
  return index;
}

std::optional<SideFile> sony_sidecar(const FoundFile& clip, const FileIndex& files) {
  fs::path name = clip.relative.parent_path() / clip.name.stem();
  name += "M01.XML";
  auto found = files.find(ascii_lower(name.native()));
  if (found == files.end()) return std::nullopt;
  auto given = exiftool_file_path(found->second);
  if (!given) return std::nullopt;
  return SideFile{*given, sidecar_request()};
}
