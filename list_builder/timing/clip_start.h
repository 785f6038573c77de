#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "rational.h"
#include "timecode.h"

// A start timecode that a clip's own file gives is kept as its frame count in the clip's own
// counting and moved to the list's rate in one place, start_at_rate. An edit list carries
// labels, not rates: an editing system finds a frame by the count its clip gives it.

// Past this no timecode counts frames a second.
constexpr int kMaxFps = 1000;

// How a clip's timecode counts: frames in a timecode second (its nominal rate), whether its
// labels drop frame numbers, and how many frames a second of real time really holds.
struct Counting {
  int fps = 0;
  bool drop = false;
  TrueRate rate;
};

// A start: frames counted from midnight in the clip's counting.
struct ClipStart {
  std::int64_t frames = 0;
  Counting counting;
};

// A counting of a nominal rate whose true rate is not given: 1000 / 1001 of it at drop frame,
// the whole rate otherwise.
Counting nominal_counting(int fps, bool drop);

// The nominal rate of a true rate: 24 for 23.976, 30 for 29.97; 0 for one that rounds to no
// rate from 1 to kMaxFps.
int nominal_fps(TrueRate rate);

// A rate as ExifTool prints it with -n, a decimal such as "29.97002997" or "25": the common
// fraction it stands for (24000 / 1001, 25 / 1) where it is one of them, else the decimal itself.
std::optional<TrueRate> rate_from_decimal(std::string_view text);

// A counting of a drop-frame flag (checked against the nominal rate: only 30 and 60 drop).
std::optional<Counting> counting_of(int fps, bool drop, TrueRate rate);

// The counting of a list's rate.
Counting counting_of_rate(const FrameRate& rate);

// A label that falls in the numbers that drop frame skips (01:01:00;00 and ;01 at 29.97), and
// the label it is read as: the next that the clock shows (01:01:00;02).
struct SkippedLabel {
  Label label;
  Label read_as;
};

// A start that a label gives, and whether the label was one that drop frame skips.
struct LabelStart {
  ClipStart start;
  std::optional<SkippedLabel> skipped;
};

// The frames a label names in a counting: every label a clock may give is read here. A label
// that drop frame skips is read as the next label the clock shows; one whose fields no clock
// shows (minute 60, frame 25 at 25) gives nothing.
std::optional<LabelStart> start_from_label(const Label& label, const Counting& counting);

// The source in at the list's rate. Where the nominal rates are equal the frame count stays as it
// is, written in the list's counting (a 29.97 non-drop 10:00:00:00 is 10:00:36;00 in a 29.97
// drop-frame list); where they differ it is the frame nearest the same moment of real time. A
// start at or past midnight wraps round the clock.
Timecode start_at_rate(const ClipStart& start, const FrameRate& rate);

// The frame nearest a moment `numerator / denominator` seconds after midnight (`denominator` is
// not 0), counted in `counting`, kept within the counting's day; start_at_rate wraps it round
// the clock.
ClipStart start_at_moment(std::uint64_t numerator, std::uint64_t denominator,
                          const Counting& counting);

// The whole frames at a true rate that `samples` at `sample_rate` a second fill (`sample_rate`
// is not 0); nothing where they pass 64 bits.
std::optional<std::int64_t> whole_frames(std::uint64_t samples, std::uint64_t sample_rate,
                                         TrueRate rate);

// A length of `frames` at a true rate as frames at the list's rate: the same count where the
// nominal rates are the same, else the frames nearest the same length of real time; nothing
// where they pass 64 bits.
std::optional<std::int64_t> frames_at_rate(std::int64_t frames, TrueRate from,
                                           const FrameRate& rate);

// The frames of a length of `seconds` (a decimal of ExifTool's) at a true rate, to the nearest.
std::optional<std::int64_t> frames_of_seconds(std::string_view seconds, TrueRate rate);
