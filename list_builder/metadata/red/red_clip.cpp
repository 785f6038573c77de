/*
 * Turns the files of one clip into segments, each a frame count with an optional start timecode,
 * in the order given. The first failure ends the work, so a caller gets one segment for each file
 * or an error, never a partial list.
 */
#include "red_clip.h"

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
  // Failing to get at the bytes is told apart from failing to count frames, which already sits in
  // `segment`.
  if (!opened) return std::unexpected(opened.error());
  return segment;
}

}  // namespace

std::expected<std::vector<RedSegment>, std::string> red_segments(
    const std::filesystem::path& file, std::span<const std::filesystem::path> more) {
  std::vector<RedSegment> segments;
  auto first = read_segment(file);
  if (!first) return std::unexpected(first.error());
  segments.push_back(*first);
  for (const std::filesystem::path& segment : more) {
    auto read = read_segment(segment);
    if (!read)
      return std::unexpected(path_text(segment.filename()) +
                             ", a file of the clip: " + read.error());
    segments.push_back(*read);
  }
  return segments;
}
