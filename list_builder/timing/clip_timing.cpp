#include "clip_timing.h"

#include <algorithm>
#include <charconv>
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

// A moment as the value of the nearest frame; a moment a day or more after midnight is none
// that a clock shows.
std::expected<Timecode, std::string> moment_value(const FrameRate& rate, const Seconds& moment) {
  if (moment.denominator == 0) return std::unexpected(std::string("it gives no rate"));
  if (moment.numerator / moment.denominator >= 24 * 3600)
    return std::unexpected(std::string("it starts a day or more after midnight"));
  return timecode_at_seconds(rate, moment.numerator, moment.denominator);
}

std::optional<std::uint64_t> whole_number(const std::optional<std::string>& text) {
  std::uint64_t n = 0;
  if (!text || text->empty()) return std::nullopt;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), n);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return n;
}

// A Broadcast WAV file's start: its time reference in samples over its sample rate.
std::expected<Timecode, std::string> time_reference_value(const FrameRate& rate,
                                                          const ClipTags& tags) {
  auto samples = whole_number(tags.time_reference);
  auto sample_rate = whole_number(tags.sample_rate);
  if (!samples || !sample_rate) return std::unexpected(std::string());
  return moment_value(rate, {*samples, *sample_rate});
}

std::expected<Timecode, std::string> xmp_start(const ClipTags& tags, const FrameRate& rate) {
  return tags.start ? start_timecode(rate, *tags.start) : std::unexpected(std::string());
}

// The file's own start, where the XMP one is missing or unreadable: the MXF file's, the timecode
// track's, then the Broadcast WAV file's.
std::optional<Timecode> own_start(const ClipTags& tags, const FrameRate& rate, ClipTiming& timing) {
  if (auto mxf = seconds_value(rate, tags.mxf_start)) {
    timing.from = StartFrom::mxf;
    return *mxf;
  }
  if (tags.track_start && *tags.track_start) {
    auto track = moment_value(rate, **tags.track_start);
    if (track) {
      timing.from = StartFrom::timecode_track;
      return *track;
    }
    timing.problem = track.error();
  }
  if (tags.track_start && !*tags.track_start) timing.problem = tags.track_start->error();
  if (auto reference = time_reference_value(rate, tags)) {
    timing.from = StartFrom::time_reference;
    return *reference;
  }
  return std::nullopt;
}

}  // namespace

bool wants_track_start(const ClipTags& tags, const FrameRate& rate) {
  return tags.timecode_track && !xmp_start(tags, rate) && !seconds_value(rate, tags.mxf_start);
}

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
  // The XMP value, where it is readable, always wins over the file's own.
  auto startTC = xmp_start(tags, rate);
  if (startTC) {
    timing.from = StartFrom::xmp;
  } else if (auto own = own_start(tags, rate, timing)) {
    startTC = *own;
    timing.issue = tags.start ? ClipIssue::bad_start_own : ClipIssue::own_start;
  } else if (!timing.problem.empty()) {
    timing.issue = ClipIssue::bad_track;
  } else {
    timing.issue = tags.start || tags.mxf_start || tags.time_reference ? ClipIssue::bad_start
                                                                       : ClipIssue::no_start;
  }
  if (!startTC) startTC = zero;
  Timecode endTC = *startTC + *duration;
  Timecode newStartTC = *startTC + (handles - 1);
  Timecode newEndTC = endTC - handles;
  if (newEndTC.number <= newStartTC.number) {
    timing.issue = ClipIssue::too_short;
    return timing;
  }
  // "0" and the clip number make the hour: 01 for clip 1, 012 (hour 12) for clip 12. Appended
  // rather than joined with +, which g++ 12 at -O3 warns of wrongly (-Wrestrict).
  std::string hour = "0";
  hour += std::to_string(clip_num);
  Timecode recTCIN = *timecode_from_text(rate, hour + ":00:00:00");
  Timecode recTCOUT = (recTCIN + *duration) - ((handles * 2) - 1);
  timing.times = EventTimes{newStartTC, newEndTC, recTCIN, recTCOUT};
  return timing;
}
