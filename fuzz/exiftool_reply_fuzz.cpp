// ExifTool's reply: any bytes on ExifTool's output give, line by line, a tag that reads back as
// the line or none, ExifTool's own words as one line of it that is no tag, cut short within
// bounds, and for the clip one value or none for each tag asked for, each a value
// that ExifTool printed for that tag, the file's type and ExifTool's words on it among them; the
// clip timing takes any of them, at any frame rate and time format they give, and gives a clip
// no fewer than no frames.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clip_tags.h"
#include "clip_timing.h"
#include "exiftool_reader.h"
#include "file_kind.h"
#include "fuzz_inputs.h"

namespace {

// The output's lines as the child process gives them: split at LF, a CR before it dropped.
std::vector<std::string> output_lines(std::string_view output) {
  std::vector<std::string> lines;
  while (!output.empty()) {
    std::size_t end = std::min(output.find('\n'), output.size());
    std::string line(output.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    output.remove_prefix(std::min(end + 1, output.size()));
  }
  return lines;
}

// The line that ExifTool prints with -args for a tag.
std::string printed(const TagLine& tag) {
  std::string line = "-";
  for (const std::string& group : tag.groups) line += group + ":";
  return line + tag.tag + "=" + tag.value;
}

// True when a value comes from a line of the reply for this tag.
bool printed_for(const std::vector<TagLine>& reply, std::string_view tag,
                 const std::optional<std::string>& value) {
  return !value || std::any_of(reply.begin(), reply.end(), [&](const TagLine& line) {
    return line.tag == tag && line.value == *value;
  });
}

// True when `said` is empty, or one of the lines, or the start of a line longer than kSaidCap cut
// where a character starts, with "..." after.
bool words_of(const std::vector<std::string>& lines, const std::string& said) {
  if (said.empty()) return true;
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    if (line.size() <= kSaidCap) return line == said;
    if (!said.ends_with("...")) return false;
    const std::size_t kept = said.size() - 3;
    const auto continues = [&](std::size_t at) {
      return (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80;
    };
    if (kept > kSaidCap || line.compare(0, kept, said, 0, kept) != 0) return false;
    if (kept > 0 && continues(kept)) return false;
    for (std::size_t at = kept + 1; at <= kSaidCap; ++at)
      if (!continues(at)) return false;
    return true;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view output(reinterpret_cast<const char*>(data), size);
  std::vector<TagLine> reply;
  for (const std::string& line : output_lines(output)) {
    std::optional<TagLine> tag = tag_line(line);
    if (!tag) continue;
    fuzz_check(!tag->tag.empty() && tag->tag.find_first_of(":=") == std::string::npos,
               "a tag name holds neither ':' nor '='");
    fuzz_check(printed(*tag) == line, "a tag line reads back as the line");
    reply.push_back(std::move(*tag));
  }

  const std::string said = exiftool_words(output_lines(output));
  fuzz_check(!tag_line(said) && words_of(output_lines(output), said),
             "ExifTool's words are a line of its own that is no tag, cut only where a character "
             "starts");

  ClipTags tags = clip_tags(reply);
  fuzz_check(printed_for(reply, "StartTimecodeTimeValue", tags.start) &&
                 printed_for(reply, "Duration", tags.duration) &&
                 printed_for(reply, "StartTimecode", tags.mxf_start) &&
                 printed_for(reply, "TimeReference", tags.time_reference) &&
                 printed_for(reply, "SampleRate", tags.sample_rate),
             "each value is one that ExifTool printed for its tag");

  FileKind kind = file_kind(reply);
  fuzz_check(printed_for(reply, "MIMEType", kind.mime_type) &&
                 (kind.problem.empty() || printed_for(reply, "Error", kind.problem) ||
                  printed_for(reply, "Warning", kind.problem)),
             "the file's type and ExifTool's words on it are ones that ExifTool printed");
  is_media_file(kind, "clip.MXF");

  const FrameRate& rate = fuzz_rate(static_cast<std::uint8_t>(size));
  Timecode handles = *make_handles(rate, "12");
  if (wants_track_start(tags, rate))
    tags.track_start = TrackTimecode{static_cast<std::int64_t>(size), 25, 1, 25, false};
  // The frames a movie's file would give, moved to the list's rate by the picture's rate.
  if (tags.quicktime_video)
    tags.picture_frames = PictureFrames{static_cast<std::int64_t>(size), {25, 1}};
  ClipTiming timing = clip_times(tags, rate, handles);
  fuzz_check(timing.frames >= 0, "a clip lasts no fewer than no frames");
  if (timing.times)
    fuzz_check(timing.times->newStartTC.number < timing.times->newEndTC.number,
               "an event runs forward");
  return 0;
}
