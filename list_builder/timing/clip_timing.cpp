#include "clip_timing.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "camera_timecode.h"

std::expected<Timecode, std::string> make_handles(const FrameRate& rate, std::string_view answer) {
  return timecode_from_text(rate, "00:00:00:" + std::string(answer));
}

namespace {

using Start = std::expected<Timecode, std::string>;

// A length or a moment in seconds of real time, as ExifTool gives them with -n, as the value
// of the frames it lasts at the rate, to the nearest frame.
Start seconds_value(const FrameRate& rate, const std::optional<std::string>& seconds) {
  if (!seconds) return std::unexpected(std::string());
  return timecode_from_text(rate, "00:00:" + *seconds);
}

// The fields of a label "h:m:s:f" (";" may stand for any ':'), each of a few digits.
std::optional<Label> label_fields(std::string_view text) {
  std::vector<std::int64_t> fields{0};
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c == ':' || c == ';')
      fields.push_back(0);
    else if (c >= '0' && c <= '9')
      fields.back() = std::min<std::int64_t>(fields.back() * 10 + (c - '0'), 1000000);
    else
      return std::nullopt;
  }
  if (fields.size() != 4) return std::nullopt;
  return Label{fields[0], fields[1], fields[2], fields[3]};
}

// A start in the clip's own counting at the list's rate, kept in `timing` where it is given.
Start moved_start(const ClipStart& start, const FrameRate& rate, ClipTiming* timing) {
  if (timing != nullptr) timing->file_start = start;
  return start_at_rate(start, rate);
}

// A label in a counting, at the list's rate. A label that no clock shows (minute 60, hour 24,
// frame 25 at 25 fps) is unreadable rather than a time to carry over into the next field; one
// that drop frame skips is read as the next label, and `timing` told so where it is given.
Start label_start(const Label& label, const Counting& counting, const FrameRate& rate,
                  ClipTiming* timing) {
  auto read = start_from_label(label, counting);
  if (!read) return std::unexpected(label_text(label, counting.drop) + " is no time a clock shows");
  if (timing != nullptr) timing->skipped_label = read->skipped;
  return moved_start(read->start, rate, timing);
}

std::optional<std::uint64_t> whole_number(const std::optional<std::string>& text) {
  std::uint64_t n = 0;
  if (!text || text->empty()) return std::nullopt;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), n);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return n;
}

std::optional<TrueRate> tag_rate(const std::optional<std::string>& text) {
  return text ? rate_from_decimal(*text) : std::nullopt;
}

// The XMP start timecode: in the counting its time format names, else a label at the list's
// rate. A text of three fields is a moment in seconds.
Start xmp_start(const ClipTags& tags, const FrameRate& rate, ClipTiming* timing) {
  if (!tags.start) return std::unexpected(std::string());
  auto label = label_fields(*tags.start);
  if (!label) return timecode_from_text(rate, *tags.start);
  std::optional<Counting> counting =
      tags.start_format ? xmp_time_format(*tags.start_format) : std::nullopt;
  return label_start(*label, counting.value_or(counting_of_rate(rate)), rate, timing);
}

// The MXF start: its seconds times its track's edit rate are its frames, counted at the
// rounded timebase with or without drop frame. A file that names no edit rate gives a moment.
Start mxf_start(const ClipTags& tags, const FrameRate& rate, ClipTiming* timing) {
  if (!tags.mxf_start) return std::unexpected(std::string());
  auto edit_rate = tag_rate(tags.mxf_edit_rate);
  if (!edit_rate) return seconds_value(rate, tags.mxf_start);
  auto frames = frames_of_seconds(*tags.mxf_start, *edit_rate);
  // A timebase past any frame rate is refused by counting_of like any other odd one.
  const std::uint64_t timebase = std::min<std::uint64_t>(
      whole_number(tags.mxf_timebase).value_or(nominal_fps(*edit_rate)), 100000);
  const bool drop = tags.mxf_drop == "True" || tags.mxf_drop == "true" || tags.mxf_drop == "1";
  auto counting = counting_of(static_cast<int>(timebase), drop, *edit_rate);
  if (!frames || !counting) return std::unexpected(std::string());
  return moved_start({*frames, *counting}, rate, timing);
}

// A Broadcast WAV file's start: its time reference in samples over its sample rate, a moment,
// counted at the recorder's timecode rate where its iXML states one, else at the list's. A
// 23.976 or 29.97 recorder's last minute of the day lies more than a day of seconds after
// midnight: counted at its rate, the moment wraps round the clock like any other count.
Start time_reference_start(const ClipTags& tags, const FrameRate& rate, ClipTiming& timing) {
  auto samples = whole_number(tags.time_reference);
  auto sample_rate = whole_number(tags.sample_rate);
  if (!samples || !sample_rate) return std::unexpected(std::string());
  if (*sample_rate == 0) return std::unexpected(std::string("it gives no rate"));
  auto recorder = tag_rate(tags.ixml_rate);
  auto counting = recorder ? counting_of(nominal_fps(*recorder), tags.ixml_flag == "DF", *recorder)
                           : std::nullopt;
  return moved_start(
      start_at_moment(*samples, *sample_rate, counting.value_or(counting_of_rate(rate))), rate,
      &timing);
}

Start sony_value(const SonyTable& table, const ClipTags& tags, const FrameRate& rate,
                 ClipTiming& timing) {
  // Only the change at the clip's first frame gives its start.
  if (!table.value || !table.tc_fps || table.frame_count != "0")
    return std::unexpected(std::string());
  auto start = sony_start(*table.value, *table.tc_fps, table.half_step.value_or("false"),
                          tag_rate(tags.video_rate));
  if (!start) return std::unexpected(std::string());
  timing.skipped_label = start->skipped;
  return moved_start(start->start, rate, &timing);
}

// The AVCHD start: with the drop-frame flag a count at 29.97 drop frame, else a label at the
// list's rate.
Start avchd_value(const ClipTags& tags, const FrameRate& rate, ClipTiming& timing) {
  auto avchd = tags.avchd ? avchd_start(*tags.avchd) : std::nullopt;
  if (!avchd) return std::unexpected(std::string());
  return label_start(avchd->label,
                     avchd->drop ? nominal_counting(30, true) : counting_of_rate(rate), rate,
                     &timing);
}

// The timecode track's start, counted at its time scale over its frame duration.
Start track_value(const ClipTags& tags, const FrameRate& rate, ClipTiming& timing) {
  if (!tags.track_start) return std::unexpected(std::string());
  if (!*tags.track_start) return std::unexpected(tags.track_start->error());
  const TrackTimecode& track = **tags.track_start;
  auto counting = track_counting(track);
  if (!counting) return std::unexpected(counting.error());
  if (counting->byte_disagrees)
    timing.disagreeing_byte = ClipTiming::RateByte{track.frames_per_second, counting->counting.fps};
  return moved_start({track.frame_number, counting->counting}, rate, &timing);
}

// The file's own start, where the XMP one is missing or unreadable, in the order they win.
std::optional<Timecode> own_start(const ClipTags& tags, const FrameRate& rate, ClipTiming& timing) {
  if (auto mxf = mxf_start(tags, rate, &timing)) {
    timing.from = StartFrom::mxf;
    return *mxf;
  }
  auto track = track_value(tags, rate, timing);
  if (track) {
    timing.from = StartFrom::timecode_track;
    return *track;
  }
  if (tags.track_start) timing.problem = track.error();
  for (const SonyTable* table : {&tags.sony_xml, &tags.sony_sidecar})
    if (auto sony = sony_value(*table, tags, rate, timing)) {
      timing.from = StartFrom::sony;
      return *sony;
    }
  if (auto avchd = avchd_value(tags, rate, timing)) {
    timing.from = StartFrom::avchd;
    return *avchd;
  }
  if (auto reference = time_reference_start(tags, rate, timing)) {
    timing.from = StartFrom::time_reference;
    return *reference;
  }
  return std::nullopt;
}

// The clip's length in frames at the list's rate: a sound roll's samples where they were
// counted, else the picture's frames where they were counted in the file, else the picture's own
// length where the file gives it; a picture is counted in its own frames where its nominal rate
// is the list's. Of a sound roll only the frames its sound fills whole count, so that its event
// never runs past its end.
std::optional<std::int64_t> length_frames(const ClipTags& tags, const FrameRate& rate) {
  if (tags.sound_length && *tags.sound_length)
    return whole_frames((*tags.sound_length)->samples, (*tags.sound_length)->sample_rate,
                        {rate.num, rate.den});
  auto video = tag_rate(tags.video_rate);
  if (tags.picture_frames && *tags.picture_frames) {
    const PictureFrames& counted = **tags.picture_frames;
    const TrueRate own = video.value_or(counted.rate);
    if (own.num > 0 && own.den > 0) return frames_at_rate(counted.frames, own, rate);
  }
  const std::optional<std::string>& seconds =
      tags.picture_duration && frames_of_seconds(*tags.picture_duration, {1, 1})
          ? tags.picture_duration
          : tags.duration;
  if (!seconds) return std::nullopt;
  if (video && nominal_fps(*video) == rate.fps) return frames_of_seconds(*seconds, *video);
  auto length = seconds_value(rate, seconds);
  if (!length) return std::nullopt;
  return length->number - 1;
}

}  // namespace

bool wants_track_start(const ClipTags& tags, const FrameRate& rate) {
  return tags.timecode_track && !xmp_start(tags, rate, nullptr) && !mxf_start(tags, rate, nullptr);
}

ClipTiming clip_times(const ClipTags& tags, const FrameRate& rate, Timecode handles) {
  ClipTiming timing;
  if (tags.sound_length && !*tags.sound_length) timing.sound_problem = tags.sound_length->error();
  if (tags.picture_frames && !*tags.picture_frames)
    timing.length_problem = tags.picture_frames->error();
  auto frames = length_frames(tags, rate);
  if (!frames) {
    timing.issue = ClipIssue::no_length;
    return timing;
  }
  timing.frames = *frames;
  const std::int64_t day = frames_from_label(rate, {24, 0, 0, 0});
  if (timing.frames >= day) {
    timing.issue = ClipIssue::too_long;
    return timing;
  }
  const Timecode duration{&rate, timing.frames + 1};
  const Timecode zero{&rate, 1};
  // The XMP value, where it is readable, always wins over the file's own.
  auto startTC = xmp_start(tags, rate, &timing);
  if (startTC) {
    timing.from = StartFrom::xmp;
  } else if (auto own = own_start(tags, rate, timing)) {
    startTC = *own;
    timing.issue = tags.start ? ClipIssue::bad_start_own : ClipIssue::own_start;
  } else if (!timing.problem.empty()) {
    timing.issue = ClipIssue::bad_track;
  } else {
    const bool given = tags.start || tags.mxf_start || tags.time_reference || tags.avchd ||
                       tags.sony_xml.value || tags.sony_sidecar.value;
    timing.issue = given ? ClipIssue::bad_start : ClipIssue::no_start;
  }
  if (!startTC) startTC = zero;
  Timecode endTC = *startTC + duration;
  Timecode newStartTC = *startTC + (handles - 1);
  Timecode newEndTC = endTC - handles;
  if (newEndTC.number <= newStartTC.number) {
    timing.issue = ClipIssue::too_short;
    return timing;
  }
  timing.past_midnight = (newEndTC.number - 1) % day < (newStartTC.number - 1) % day;
  const Timecode recTCIN{&rate, frames_from_label(rate, {1, 0, 0, 0}) + 1};
  // The duration less the handles at both ends, as the source side runs.
  timing.times = EventTimes{newStartTC, newEndTC, recTCIN, recTCIN + (newEndTC - newStartTC)};
  return timing;
}
