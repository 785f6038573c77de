#include "rational.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr Wide k2to63 = Wide{1} << 63;
constexpr std::uint32_t kAllOnes = 0xFFFFFFFF;

using enum Rounding;

const char* name(Rounding rounding) {
  return rounding == nearest ? "nearest" : rounding == down ? "down" : "up";
}

// Every rounding on both sides of zero and at halves, and the edges of 64 bits: a result that
// fits comes back, one that does not, or a product past 127 bits, comes back as nothing.
TEST(Rescale, RoundsAsAskedAndReportsWhatDoesNotFit) {
  const struct {
    Wide a, b, c;
    Rounding rounding;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {7, 1, 2, nearest, 4},
      {7, 1, 2, down, 3},
      {7, 1, 2, up, 4},
      {-7, 1, 2, nearest, -3},  // a half goes up, below zero too
      {-7, 1, 2, down, -4},
      {-7, 1, 2, up, -3},
      {7, -1, 2, down, -4},
      {7, 1, -2, up, -3},
      {-7, -1, 2, down, 3},
      {5, 1, 3, nearest, 2},
      {4, 1, 3, nearest, 1},
      {-5, 1, 3, nearest, -2},
      {-4, 1, 3, nearest, -1},
      {6, 1, 3, down, 2},
      {6, 1, 3, up, 2},
      {0, 9, 7, up, 0},
      // 90000 / 3003 frames a second is 30 to the nearest, 29 whole ones.
      {90000, 1, 3003, nearest, 30},
      {90000, 1, 3003, down, 29},
      // One hour of a 30000 / 1001 clock in 90 kHz ticks: 107,892 frames.
      {Wide{3600} * 90000, 30000, Wide{90000} * 1001, nearest, 107892},
      // The edges of 64 bits, reached through a product far past them.
      {kMax, kMax, kMax, nearest, kMax},
      {kMin, kMax, kMax, nearest, kMin},
      {k2to63 - 1, 2, 2, down, kMax},
      {k2to63, 1, 1, down, std::nullopt},
      {-k2to63, 1, 1, down, kMin},
      {-k2to63 - 1, 1, 1, down, std::nullopt},
      {k2to63 * 2 - 1, 1, 2, down, kMax},
      {k2to63 * 2 - 1, 1, 2, up, std::nullopt},
      {k2to63 * 2 - 1, 1, 2, nearest, std::nullopt},
      // The frames before a picture that a version-1 edit list puts at media time 2^31 in a
      // timecode track of 0xFFFFFFFF units a second: they fit, barely.
      {Wide{1} << 31, kAllOnes, 1, nearest, (std::int64_t{1} << 31) * kAllOnes},
      {Wide{1} << 32, Wide{kAllOnes} << 31, 1, nearest, std::nullopt},
      // A product past 127 bits, whatever the divisor.
      {Wide{1} << 64, Wide{1} << 63, Wide{1} << 100, nearest, std::nullopt},
      {Wide{1} << 63, Wide{1} << 63, Wide{1} << 100, nearest, 1 << 26},
      {1, 1, 0, nearest, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.a)) + " × " +
                 std::to_string(static_cast<double>(c.b)) + " / " +
                 std::to_string(static_cast<double>(c.c)) + " " + name(c.rounding));
    EXPECT_EQ(rescale(c.a, c.b, c.c, c.rounding), c.expected);
  }
}

// From one rate to another: the same length of real time, to the nearest or whole frames.
TEST(Rescale, MovesACountFromOneRateToAnother) {
  const struct {
    std::int64_t value;
    TrueRate from, to;
    Rounding rounding;
    std::optional<std::int64_t> expected;
  } cases[] = {
      // 48,000 samples a second: 1,441,440 of them fill 720 frames at 23.976, 719 whole at 24.
      {1441440, {48000, 1}, {24000, 1001}, down, 720},
      {1441439, {48000, 1}, {24000, 1001}, down, 719},
      {1441439, {48000, 1}, {24000, 1001}, nearest, 720},
      // A 25 clip's 90,000 frames at 29.97: one hour and 3.6 s of the clock.
      {90000, {25, 1}, {30000, 1001}, nearest, 107892},
      {-90000, {25, 1}, {30000, 1001}, nearest, -107892},
      // A rate of 2^62 / 10 (an XMP VideoFrameRate of 461168601842738790.4) gives no count
      // beyond 64 bits, whichever way it goes.
      {kMax, {24, 1}, {std::int64_t{1} << 62, 10}, nearest, std::nullopt},
      {kMax, {std::int64_t{1} << 62, 10}, {24, 1}, nearest, 480},
      {1, {1, std::int64_t{1} << 62}, {24, 1}, nearest, std::nullopt},
      {kMax, {1, std::int64_t{1} << 62}, {std::int64_t{1} << 62, 1}, nearest, std::nullopt},
      {1, {0, 1}, {24, 1}, nearest, std::nullopt},
      {1, {24, 1}, {24, 0}, nearest, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.from.num) + "/" +
                 std::to_string(c.from.den) + " " + name(c.rounding));
    EXPECT_EQ(rescale(c.value, c.from, c.to, c.rounding), c.expected);
  }
}

TEST(Sum, ReportsASumPast64Bits) {
  EXPECT_EQ(sum(kMax - 1, 1), kMax);
  EXPECT_EQ(sum(kMin, -1), std::nullopt);
  // The frame number 0xFFFFFFFF of a timecode sample after the frames before the picture above.
  EXPECT_EQ(sum(kAllOnes, std::int64_t{9223372034707292160}), std::nullopt);
}

// A day of labels, and the numbers drop frame skips, at every nominal rate of the menu.
TEST(FramesPerDay, CountsADayOfLabels) {
  const struct {
    int fps;
    bool drop;
    std::int64_t skipped, ten_minutes, day;
  } cases[] = {
      {24, false, 0, 14400, 2073600}, {25, false, 0, 15000, 2160000},
      {30, false, 0, 18000, 2592000}, {30, true, 2, 17982, 2589408},
      {60, true, 4, 35964, 5178816},  {60, false, 0, 36000, 5184000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + (c.drop ? " drop" : ""));
    EXPECT_EQ(dropped_per_minute(c.fps, c.drop), c.skipped);
    EXPECT_EQ(frames_per_ten_minutes(c.fps, c.drop), c.ten_minutes);
    EXPECT_EQ(frames_per_day(c.fps, c.drop), c.day);
  }
}

}  // namespace
