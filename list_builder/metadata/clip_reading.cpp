/*
 * Takes one clip from ExifTool's answer to a finished ClipReading. read_clip collects the tags,
 * adds what the file's own bytes tell, works out the timing and gathers the notices, returning
 * early where a step leaves nothing to list. A failed ExifTool run goes through read_failure,
 * which tells a clip to leave out from an ExifTool that ends the run. The result carries all words
 * and flags back to the caller.
 */
#include "clip_reading.h"

#include <optional>

#include "clip_notices.h"
#include "clip_tags.h"
#include "exiftool_reader.h"
#include "file_values_apart.h"
#include "path_text.h"
#include "red_notices.h"
#include "sequence_notices.h"
#include "sony_sidecar.h"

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
  // A stop may be down to this file or to ExifTool itself. Asking for its version tells them
  // apart: if that works, only this clip is left out and the run can go on.
  if (failure.kind == Kind::stopped) {
    ExifToolPlace place = exiftool_place();
    if (auto version = exiftool_version(place.program); !version)
      return with_line(ClipReading::Outcome::no_exiftool,
                       exiftool_missing_line(place, version.error()));
  }
  ClipReading reading =
      with_line(ClipReading::Outcome::unread, read_failure_notice(failure, shown));
  if (failure.kind == Kind::stopped) reading.exiftool_said = failure.said;
  reading.timed_out = failure.kind == Kind::timed_out;
  return reading;
}

// Keeps the rule that ClipReading's lines hold no empty text, since a notice with nothing to say
// comes as "".
void add_line(std::vector<std::string>& lines, std::string line) {
  if (!line.empty()) lines.push_back(std::move(line));
}

}  // namespace

ClipReading read_clip(const WalkClip& clip, const ClipSettings& settings) {
  const FoundFile& file = clip.file;
  const std::string shown = path_text(clip_relative(clip));
  if (!clip.missing.empty())
    return with_line(ClipReading::Outcome::unread, missing_start_notice(clip));
  // No value means the path cannot be handed to ExifTool, so the clip is turned away before a run
  // is spent on it.
  std::optional<fs::path> given = exiftool_file_path(file.path);
  if (!given)
    return with_line(ClipReading::Outcome::unread,
                     "Left out " + in_quotes(shown) +
                         ": its name holds a character that ExifTool cannot be given. Rename the "
                         "file and run Kestrune again to list it.");
  auto reply = read_tags(exiftool_place().program, clip_tag_requests(), *given, sony_sidecar(file));
  if (!reply) return read_failure(reply.error(), shown);
  ClipTags tags = clip_tags(*reply);
  std::vector<fs::path> more;
  for (const FoundFile& later : clip.more) more.push_back(later.path);
  // Must come before clip_times, which reads the tags it fills. A false answer does not end the
  // reading: it only sets timed_out below, and the timing is worked out from the tags at hand.
  const bool answered =
      add_file_values_within(tags, file.path, more, *settings.rate, exiftool_time_limit());
  if (clip.run) {
    tags.frame_run = frame_tags(*reply);
    tags.frame_run->first_number = clip.run->first;
    // Both ends count: a run from 1001 to 1100 has 1100 - 1001 + 1 = 100 frames.
    tags.frame_run->frames = clip.run->last - clip.run->first + 1;
  }
  ClipReading reading;
  reading.timed_out = !answered;
  // Numbered when it is appended, once every clip before it has been read.
  reading.timing = clip_times(tags, *settings.rate, settings.handles);
  // No line is made here: the caller gets the issue in `timing` and the file's kind, and finds the
  // words itself.
  if (!reading.timing.times) {
    reading.outcome = ClipReading::Outcome::no_event;
    reading.kind = file_kind(*reply);
    return reading;
  }
  reading.outcome = ClipReading::Outcome::event;
  // The start timecode's text, for a word about it when it cannot be read.
  std::string start = tags.start.value_or(
      tags.mxf_start.value_or(tags.sony_xml.value.value_or(tags.sony_sidecar.value.value_or(
          tags.avchd.value_or(tags.time_reference.value_or(tags.red_start.value_or("")))))));
  add_line(reading.lines, gap_notice(clip));
  // `start` is the first text present, with XMP ahead of the others, so a notice about an
  // unreadable XMP start quotes that text and not the source used instead.
  add_line(reading.lines, clip_notice(reading.timing, shown, start, settings.handles_answer));
  for (std::string& line : reading_notices(reading.timing, shown))
    add_line(reading.lines, std::move(line));
  for (std::string& line : red_notices(reading.timing, clip))
    add_line(reading.lines, std::move(line));
  add_line(reading.lines, midnight_notice(reading.timing, shown));
  return reading;
}
