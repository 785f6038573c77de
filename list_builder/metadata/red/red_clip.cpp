#include "red_clip.h"

#include <vector>

#include "path_text.h"
#include "red_file.h"

namespace {

std::expected<RedSegment, std::string> read_segment(const std::filesystem::path& file) {
  std::expected<RedSegment, std::string> segment = std::unexpected(std::string());
  auto opened = with_clip_bytes(file, [&](const ClipBytes& clip) {
    auto frames = red_frames(clip);
    if (!frames)
      segment = std::unexpected(frames.error());
    else
      segment = RedSegment{*frames, red_start_timecode(clip)};
  });
  if (!opened) return std::unexpected(opened.error());
  return segment;
}

}  // namespace

void add_red_values(ClipTags& tags, const std::filesystem::path& file,
                    std::span<const std::filesystem::path> more) {
  if (!tags.red_file) return;
  std::vector<RedSegment> segments;
  auto first = read_segment(file);
  if (!first) {
    tags.red_segments = std::unexpected(first.error());
    return;
  }
  segments.push_back(*first);
  for (const std::filesystem::path& segment : more) {
    auto read = read_segment(segment);
    if (!read) {
      tags.red_segments =
          std::unexpected(path_text(segment.filename()) + ", a file of the clip: " + read.error());
      return;
    }
    segments.push_back(*read);
  }
  tags.red_segments = std::move(segments);
}
