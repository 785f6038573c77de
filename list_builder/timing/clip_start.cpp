#include "clip_start.h"

#include <algorithm>

namespace {

// More digits than this on either side of the point are no rate or length anyone means.
constexpr std::size_t kMaxDigits = 18;

// A decimal "123.456" as 123456 / 1000, exactly.
struct Decimal {
  Wide value = 0;
  Wide scale = 1;
};

std::optional<Decimal> decimal(std::string_view text) {
  std::size_t dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  if (whole.empty() || whole.size() > kMaxDigits || fraction.size() > kMaxDigits) return {};
  if (dot != std::string_view::npos && fraction.empty()) return {};
  Decimal d;
  for (std::string_view part : {whole, fraction})
    for (char c : part) {
      if (c < '0' || c > '9') return {};
      d.value = d.value * 10 + (c - '0');
    }
  for (std::size_t i = 0; i < fraction.size(); ++i) d.scale *= 10;
  return d;
}

// Whether value / scale lies within 1 / 1000 of num / den: ExifTool rounds 24000 / 1001 to
// 23.976023976024, a camera may write 23.976.
bool close_to(const Decimal& d, Wide num, Wide den) {
  Wide a = d.value * den, b = num * d.scale;
  Wide difference = a > b ? a - b : b - a;
  return difference * 1000 <= d.scale * den;
}

FrameRate as_frame_rate(const Counting& counting) {
  return {"", counting.fps, static_cast<int>(counting.rate.num),
          static_cast<int>(counting.rate.den), counting.drop};
}

}  // namespace

Counting nominal_counting(int fps, bool drop) {
  return {fps, drop, drop ? TrueRate{std::int64_t{fps} * 1000, 1001} : TrueRate{fps, 1}};
}

int nominal_fps(TrueRate rate) {
  auto fps = rescale(rate.num, 1, rate.den, Rounding::nearest);
  if (!fps || *fps < 1 || *fps > kMaxFps) return 0;
  return static_cast<int>(*fps);
}

std::optional<TrueRate> rate_from_decimal(std::string_view text) {
  auto d = decimal(text);
  if (!d || d->value == 0) return std::nullopt;
  // Only a decimal below about kMaxFps can be near a common rate, which keeps the products
  // below inside 127 bits, whatever its digits.
  const Wide whole = divide(d->value, d->scale, Rounding::nearest);
  if (whole <= kMaxFps + 1) {
    if (whole > 0 && whole <= kMaxFps && close_to(*d, whole, 1))
      return TrueRate{static_cast<std::int64_t>(whole), 1};
    // 23.976, 29.97, 59.94: a whole rate slowed by 1000 / 1001.
    const Wide slowed = divide(d->value * 1001, d->scale * 1000, Rounding::nearest);
    if (slowed > 0 && slowed <= kMaxFps && close_to(*d, slowed * 1000, 1001))
      return TrueRate{static_cast<std::int64_t>(slowed) * 1000, 1001};
  }
  if (d->value > Wide{1} << 62 || d->scale > Wide{1} << 62) return std::nullopt;
  return TrueRate{static_cast<std::int64_t>(d->value), static_cast<std::int64_t>(d->scale)};
}

std::optional<Counting> counting_of(int fps, bool drop, TrueRate rate) {
  if (fps <= 0 || fps > kMaxFps || rate.num <= 0 || rate.den <= 0) return std::nullopt;
  if (drop && fps != 30 && fps != 60) return std::nullopt;
  return Counting{fps, drop, rate};
}

Counting counting_of_rate(const FrameRate& rate) {
  return {rate.fps, rate.drop, {rate.num, rate.den}};
}

std::optional<LabelStart> start_from_label(const Label& label, const Counting& counting) {
  if (label.hours < 0 || label.hours >= 24 || label.minutes < 0 || label.minutes >= 60 ||
      label.seconds < 0 || label.seconds >= 60 || label.frames < 0 || label.frames >= counting.fps)
    return std::nullopt;
  LabelStart read{{0, counting}, std::nullopt};
  // Drop-frame labels skip the first frame numbers of each minute but every tenth. A camera
  // that gives one anyway means the minute's first frame, the next label its clock shows;
  // counted as it stands, the label would name a frame of the minute before.
  Label shown = label;
  if (counting.drop && label.minutes % 10 != 0 && label.seconds == 0 &&
      label.frames < dropped_per_minute(counting.fps, counting.drop)) {
    shown.frames = dropped_per_minute(counting.fps, counting.drop);
    read.skipped = SkippedLabel{label, shown};
  }
  read.start.frames = frames_from_label(as_frame_rate(counting), shown);
  return read;
}

Timecode start_at_rate(const ClipStart& start, const FrameRate& rate) {
  const std::int64_t list_day = frames_per_day(rate.fps, rate.drop);
  std::int64_t frames;
  if (start.counting.fps == rate.fps) {
    frames = start.frames;
  } else {
    // The frame nearest the same moment: frames / clip rate seconds, at the list's rate, where
    // a clip's odd rate may put it many days on. A day's count (23 bits) times a rate's 63 and
    // the list's 16 fits 127.
    const std::int64_t clip_day = frames_per_day(start.counting.fps, start.counting.drop);
    const std::int64_t count = ((start.frames % clip_day) + clip_day) % clip_day;
    const Wide moment = divide(Wide{count} * start.counting.rate.den * rate.num,
                               Wide{start.counting.rate.num} * rate.den, Rounding::nearest);
    frames = static_cast<std::int64_t>(moment % list_day);
  }
  frames = ((frames % list_day) + list_day) % list_day;
  return Timecode{&rate, frames + 1};
}

std::optional<std::int64_t> frames_of_seconds(std::string_view seconds, TrueRate rate) {
  auto d = decimal(seconds);
  if (!d || rate.num <= 0 || rate.den <= 0) return std::nullopt;
  return rescale(d->value, rate.num, d->scale * rate.den, Rounding::nearest);
}

ClipStart start_at_moment(std::uint64_t numerator, std::uint64_t denominator,
                          const Counting& counting) {
  // A 64-bit count times a rate's 63 bits fits 127.
  const Wide frames = divide(Wide{numerator} * counting.rate.num,
                             Wide{denominator} * counting.rate.den, Rounding::nearest);
  return {static_cast<std::int64_t>(frames % frames_per_day(counting.fps, counting.drop)),
          counting};
}

std::optional<std::int64_t> frames_at_rate(std::int64_t frames, TrueRate from,
                                           const FrameRate& rate) {
  if (frames <= 0 || nominal_fps(from) == rate.fps) return frames;
  return rescale(frames, from, {rate.num, rate.den}, Rounding::nearest);
}

std::optional<std::int64_t> whole_frames(std::uint64_t samples, std::uint64_t sample_rate,
                                         TrueRate rate) {
  return rescale(Wide{samples}, rate.num, Wide{sample_rate} * rate.den, Rounding::down);
}
