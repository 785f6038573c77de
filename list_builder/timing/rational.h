#pragma once

#include <cstdint>
#include <optional>

// Whole-number fractions and the one rescale of a × b / c that every reader and the timing
// use, so that no one rounds by hand; and the frames of a timecode day and the numbers that
// drop frame skips, counted once. A value from a clip's file may be anything: a result that
// does not fit is reported, never wrapped.

// A signed integer wide enough for the product of two 64-bit ones.
__extension__ typedef __int128 Wide;

// A rate or a time scale as a fraction of whole numbers: 30000 / 1001 frames a second, or a
// track's 90000 units a second over the 3003 units of a frame.
struct TrueRate {
  std::int64_t num = 0;
  std::int64_t den = 0;
};

// How a quotient that is no whole number is rounded: to the nearest (a half up, towards the
// later frame), down (towards minus infinity) or up (towards plus infinity).
enum class Rounding { nearest, down, up };

// numerator / denominator rounded as asked; `denominator` is not 0.
Wide divide(Wide numerator, Wide denominator, Rounding rounding);

// a × b / c rounded as asked, through a product of 127 bits: nothing where c is 0, where the
// product does not fit them, or where the result does not fit 64 bits.
std::optional<std::int64_t> rescale(Wide a, Wide b, Wide c, Rounding rounding);

// A count of units at the rate `from` (units a second) as a count at the rate `to`, the
// same length of real time: value × from.den × to.num / (from.num × to.den). Nothing where
// either rate is 0 or the result does not fit, as rescale.
std::optional<std::int64_t> rescale(std::int64_t value, TrueRate from, TrueRate to,
                                    Rounding rounding);

// a + b, or nothing where the sum does not fit 64 bits.
std::optional<std::int64_t> sum(std::int64_t a, std::int64_t b);

// The frame numbers that drop-frame labels skip at the start of each minute but every tenth:
// 2 at 30 frames a timecode second, 4 at 60; none without drop frame.
constexpr std::int64_t dropped_per_minute(int fps, bool drop) {
  return drop ? std::int64_t{fps} / 30 * 2 : 0;
}

// The frames of ten minutes of labels, and of a day of them (24:00:00:00).
constexpr std::int64_t frames_per_ten_minutes(int fps, bool drop) {
  return std::int64_t{fps} * 600 - dropped_per_minute(fps, drop) * 9;
}
constexpr std::int64_t frames_per_day(int fps, bool drop) {
  return frames_per_ten_minutes(fps, drop) * 144;
}
