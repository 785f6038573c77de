#include "file_kind.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ascii_case.h"
#include "path_text.h"

namespace {

// The extensions of camera and sound recorder clips, for files whose type ExifTool cannot tell:
// a clip cut short or damaged often lacks the start by which ExifTool knows its format.
constexpr std::array<std::string_view, 14> kClipExtensions = {
    ".mov", ".mp4", ".m4v", ".mxf",  ".mts", ".m2ts", ".avi",
    ".wav", ".bwf", ".r3d", ".braw", ".crm", ".mkv",  ".mpg"};

// ExifTool's own tags: with -G0 their groups are "File" and "ExifTool", without -G none.
bool is_tag(const TagLine& line, std::string_view tag, std::string_view group) {
  return line.tag == tag && (line.groups.empty() || line.groups[0] == group);
}

// A P2 clip's sound files are named for its picture file with the channel's two digits after it:
// 0001AB00.MXF, 0001AB01.MXF beside VIDEO/0001AB.MXF. A sound file without its picture is a
// clip of its own.
bool is_p2_sound(const std::filesystem::path& path) {
  const std::filesystem::path audio = path.parent_path();
  const std::string folder = path_text(audio.filename());
  if (ascii_lower(folder) != "audio" ||
      ascii_lower(path_text(audio.parent_path().filename())) != "contents")
    return false;
  const std::string stem = path_text(path.stem());
  if (ascii_lower(path_text(path.extension())) != ".mxf" || stem.size() < 3) return false;
  const std::string video = folder == "AUDIO" ? "VIDEO" : "video";
  std::error_code error;
  return std::filesystem::is_regular_file(
      audio.parent_path() / path_from_text(video) /
          path_from_text(stem.substr(0, stem.size() - 2) + path_text(path.extension())),
      error);
}

}  // namespace

FileKind file_kind(const std::vector<TagLine>& reply) {
  FileKind kind;
  std::string warning;
  for (const TagLine& line : reply) {
    if (is_tag(line, "MIMEType", "File") && !kind.mime_type) kind.mime_type = line.value;
    if (is_tag(line, "Error", "ExifTool") && kind.problem.empty()) kind.problem = line.value;
    if (is_tag(line, "Warning", "ExifTool") && warning.empty()) warning = line.value;
  }
  if (kind.problem.empty()) kind.problem = warning;
  return kind;
}

std::optional<std::string> companion_kind(const std::filesystem::path& path) {
  const std::string extension = ascii_lower(path_text(path.extension()));
  if (extension == ".lrf" || extension == ".lrv") return "proxies";
  if (is_p2_sound(path)) return "P2 sound files";
  return std::nullopt;
}

bool is_finder_data(std::string_view name) {
  return name.starts_with("._");
}

bool is_media_file(const FileKind& kind, const std::filesystem::path& name) {
  if (kind.mime_type)
    // ExifTool gives MXF, a container of video and sound, a type of its own.
    return kind.mime_type->starts_with("video/") || kind.mime_type->starts_with("audio/") ||
           *kind.mime_type == "application/mxf";
  if (is_finder_data(path_text(name.filename()))) return false;
  const std::string extension = ascii_lower(path_text(name.extension()));
  return std::find(kClipExtensions.begin(), kClipExtensions.end(), extension) !=
         kClipExtensions.end();
}
