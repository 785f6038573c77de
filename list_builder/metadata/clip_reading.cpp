#include "clip_reading.h"

#include <expected>
#include <optional>

#include "clip_notices.h"
#include "clip_tags.h"
#include "exiftool_reader.h"
#include "path_text.h"
#include "quicktime_timecode.h"

namespace fs = std::filesystem;

namespace {

ClipReading with_line(ClipReading::Outcome outcome, std::string line) {
  ClipReading reading;
  reading.outcome = outcome;
  reading.lines.push_back(std::move(line));
  return reading;
}

// Why ExifTool gave nothing for a file. A run whose ExifTool cannot be started, or one that
// stopped and no longer starts, ends with the words of the check before the walk.
ClipReading read_failure(const ReadFailure& failure, const std::string& shown) {
  using Kind = ReadFailure::Kind;
  if (failure.kind == Kind::not_started)
    return with_line(ClipReading::Outcome::no_exiftool,
                     exiftool_missing_line(exiftool_place(), failure.reason));
  if (failure.kind == Kind::stopped) {
    ExifToolPlace place = exiftool_place();
    if (auto version = exiftool_version(place.program); !version)
      return with_line(ClipReading::Outcome::no_exiftool,
                       exiftool_missing_line(place, version.error()));
  }
  return with_line(ClipReading::Outcome::unread, read_failure_notice(failure, shown));
}

// The start of the clip's timecode track, which ExifTool does not give, read from the file: its
// frame number, counted at the track's frames a second, with or without drop frame.
std::expected<ClipStart, std::string> track_start(const fs::path& clip) {
  auto start = read_timecode_track_start(clip);
  if (!start) return std::unexpected(start.error());
  auto counting = counting_of(static_cast<int>(start->frames_per_second), start->drop_frame,
                              {start->time_scale, start->frame_duration});
  if (!counting)
    return std::unexpected("its timecode track counts " + std::to_string(start->frames_per_second) +
                           " frames a second in drop frame, which no clock does");
  return ClipStart{start->frame_number, *counting};
}

void add_line(std::vector<std::string>& lines, std::string line) {
  if (!line.empty()) lines.push_back(std::move(line));
}

}  // namespace

ClipReading read_clip(const FoundFile& file, const ClipSettings& settings) {
  const std::string shown = path_text(file.relative);
  std::optional<fs::path> given = exiftool_file_path(file.path);
  if (!given)
    return with_line(ClipReading::Outcome::unread,
                     "Left out " + in_quotes(shown) +
                         ": its name holds a character that ExifTool cannot be given. Rename the "
                         "file and run Kestrune again to list it.");
  auto reply = read_tags(exiftool_place().program, clip_tag_requests(), *given,
                         sony_sidecar(file, settings.files));
  if (!reply) return read_failure(reply.error(), shown);
  ClipTags tags = clip_tags(*reply);
  if (wants_track_start(tags, *settings.rate)) tags.track_start = track_start(file.path);
  ClipReading reading;
  // Numbered when it is appended, once every clip before it has been read.
  reading.timing = clip_times(tags, *settings.rate, settings.handles, 1);
  if (!reading.timing.times) {
    reading.outcome = ClipReading::Outcome::no_event;
    reading.kind = file_kind(*reply);
    return reading;
  }
  reading.outcome = ClipReading::Outcome::event;
  // The start timecode's text, for a word about it when it cannot be read.
  std::string start = tags.start.value_or(tags.mxf_start.value_or(tags.sony_xml.value.value_or(
      tags.sony_sidecar.value.value_or(tags.avchd.value_or(tags.time_reference.value_or(""))))));
  add_line(reading.lines, clip_notice(reading.timing, shown, start, settings.handles_answer));
  add_line(reading.lines, midnight_notice(reading.timing, shown));
  return reading;
}
