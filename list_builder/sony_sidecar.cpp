/*
 * Finds the XML file that lies beside a clip, whatever the ASCII letter case: index_files keys
 * files by their lower-cased relative path, and sony_sidecar must lower the name it looks up the
 * same way.
 */
#include "sony_sidecar.h"

#include "clip_tags.h"

namespace fs = std::filesystem;

namespace {

fs::path::string_type lower_case(fs::path::string_type text) {
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<fs::path::value_type>(c - 'A' + 'a');
  return text;
}

}  // namespace

FileIndex index_files(const std::vector<FoundFile>& files) {
  FileIndex index;
  for (const FoundFile& file : files) index.emplace(lower_case(file.relative.native()), file.path);
  return index;
}

std::optional<SideFile> sony_sidecar(const FoundFile& clip, const FileIndex& files) {
  // A clip "A/b1.MP4" gives "A/b1M01.XML", looked up as "a/b1m01.xml".
  fs::path name = clip.relative.parent_path() / clip.name.stem();
  name += "M01.XML";
  auto found = files.find(lower_case(name.native()));
  if (found == files.end()) return std::nullopt;
  auto given = exiftool_file_path(found->second);
  if (!given) return std::nullopt;
  return SideFile{*given, sidecar_request()};
}
