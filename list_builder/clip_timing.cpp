#include "clip_timing.h"

#include <algorithm>
#include <vector>

std::expected<Timecode, std::string> make_handles(const FrameRate& rate, std::string_view answer) {
  return timecode_from_text(rate, "00:00:00:" + std::string(answer));
}

namespace {

// A length or a moment in seconds of real time, as ExifTool gives them with -n, as the value
// of the frames it lasts at the rate, to the nearest frame.
std::expected<Timecode, std::string> seconds_value(const FrameRate& rate,
                                                   const std::optional<std::string>& seconds) {
  if (!seconds) return std::unexpected(std::string());
  return timecode_from_text(rate, "00:00:" + *seconds);
}

// A start timecode label that no clock shows (minute 60, hour 24, frame 25 at 25 fps) is
// unreadable rather than a time to carry over into the next field.
std::expected<Timecode, std::string> start_timecode(const FrameRate& rate, std::string_view text) {
  const std::int64_t limits[] = {24, 60, 60, rate.fps};
  std::vector<std::int64_t> fields{0};
  bool numbers_only = !text.empty();
  for (char c : text) {
    if (c == ':' || c == ';')
      fields.push_back(0);
    else if (c >= '0' && c <= '9')
      fields.back() = std::min<std::int64_t>(fields.back() * 10 + (c - '0'), 1000000);
    else
      numbers_only = false;
  }
  if (numbers_only && fields.size() == 4) {
    for (std::size_t i = 0; i < 4; ++i)
      if (fields[i] >= limits[i])
        return std::unexpected(std::string(text) + " is no time a clock shows");
  }
  return timecode_from_text(rate, text);
}

}  // namespace

ClipTiming clip_times(const ClipTags& tags, const FrameRate& rate, Timecode handles,
                      std::int64_t clip_num) {
  ClipTiming timing;
  auto duration = seconds_value(rate, tags.duration);
  if (!duration) {
    timing.issue = ClipIssue::no_length;
    return timing;
  }
  Timecode zero = *timecode_from_text(rate, "00:00:00:00");
  timing.frames = (*duration - zero).number;
  if (timing.frames >= frames_from_label(rate, {24, 0, 0, 0})) {
    timing.issue = ClipIssue::too_long;
    return timing;
  }
  auto startTC = tags.start ? start_timecode(rate, *tags.start) : std::unexpected(std::string());
  if (!startTC) {
    // The XMP value, where it is readable, always wins over the MXF file's own.
    startTC = seconds_value(rate, tags.mxf_start);
    if (startTC) timing.issue = tags.start ? ClipIssue::bad_start_mxf : ClipIssue::mxf_start;
  }
  if (!startTC) {
    timing.issue = tags.start || tags.mxf_start ? ClipIssue::bad_start : ClipIssue::no_start;
    startTC = zero;
  }
  Timecode endTC = *startTC + *duration;
  Timecode newStartTC = *startTC + (handles - 1);
  Timecode newEndTC = endTC - handles;
  if (newEndTC.number <= newStartTC.number) {
    timing.issue = ClipIssue::too_short;
    return timing;
  }
  // "0" and the clip number make the hour: 01 for clip 1, 012 (hour 12) for clip 12.
  Timecode recTCIN = *timecode_from_text(rate, "0" + std::to_string(clip_num) + ":00:00:00");
  Timecode recTCOUT = (recTCIN + *duration) - ((handles * 2) - 1);
  timing.times = EventTimes{newStartTC, newEndTC, recTCIN, recTCOUT};
  return timing;
}
