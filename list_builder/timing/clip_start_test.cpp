#include "clip_start.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Labels checked by hand. Between rates that count alike the frame count stays; between others
// the frame nearest the same moment is taken.
TEST(StartAtRate, KeepsTheCountWhereRatesCountAlikeAndTheMomentWhereNot) {
  const struct {
    Counting clip;
    Label label;
    const char* list;
    const char* expected;
  } cases[] = {
      {{24, false, {24000, 1001}}, {10, 0, 0, 0}, "24", "10:00:00:00"},
      {{24, false, {24000, 1001}}, {10, 0, 0, 0}, "23.98", "10:00:00:00"},
      {{24, false, {24, 1}}, {10, 0, 0, 0}, "23.98", "10:00:00:00"},
      // Frame 1,080,000 is 10:00:00:00 without drop frame and 10:00:36;00 with it.
      {{30, false, {30000, 1001}}, {10, 0, 0, 0}, "29.97", "10:00:36;00"},
      {{30, false, {30000, 1001}}, {10, 0, 0, 0}, "30", "10:00:00:00"},
      {{30, true, {30000, 1001}}, {13, 1, 0, 2}, "30", "13:00:13:06"},
      {{30, true, {30000, 1001}}, {13, 1, 0, 2}, "29.97", "13:01:00;02"},
      // 2,157,840 frames at 60: 35,964 seconds.
      {{60, true, {60000, 1001}}, {10, 0, 0, 0}, "60", "09:59:24:00"},
      {{30, false, {30000, 1001}}, {19, 26, 48, 4}, "30", "19:26:48:04"},
      // A 25 clip at 50, 29.97 at 25: the same moment.
      {{25, false, {25, 1}}, {1, 2, 3, 4}, "50", "01:02:03:08"},
      {{30, true, {30000, 1001}}, {13, 1, 0, 2}, "25", "13:01:00:00"},
      // Past midnight at the list's rate it wraps: 2,073,599 frames at 23.976 are 86,486.358 s.
      {{24, false, {24000, 1001}}, {23, 59, 59, 23}, "25", "00:01:26:09"},
      {{25, false, {25, 1}}, {23, 59, 59, 24}, "25", "23:59:59:24"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " " + c.expected);
    auto start = start_from_label(c.label, c.clip);
    ASSERT_TRUE(start);
    EXPECT_EQ(timecode_text(start_at_rate(start->start, *frame_rate(c.list))), c.expected);
  }
}

TEST(StartFromLabel, RefusesLabelsNoClockShows) {
  const Counting ndf25{25, false, {25, 1}};
  EXPECT_FALSE(start_from_label({24, 0, 0, 0}, ndf25));
  EXPECT_FALSE(start_from_label({0, 60, 0, 0}, ndf25));
  EXPECT_FALSE(start_from_label({0, 0, 60, 0}, ndf25));
  EXPECT_FALSE(start_from_label({0, 0, 0, 25}, ndf25));
  EXPECT_FALSE(start_from_label({0, 0, 0, -1}, ndf25));
}

// The labels drop frame skips are read as the next label shown, and said to be skipped; the
// minute's first label at every tenth minute, and the labels after the skipped ones, are not.
TEST(StartFromLabel, ReadsALabelDropFrameSkipsAsTheNextShown) {
  const Counting df30{30, true, {30000, 1001}}, df60{60, true, {60000, 1001}};
  const struct {
    Label label;
    Counting counting;
    std::int64_t frames;
    bool skipped;
  } cases[] = {
      {{0, 1, 0, 0}, df30, 1800, true},
      {{0, 1, 0, 1}, df30, 1800, true},
      {{0, 1, 0, 2}, df30, 1800, false},
      {{0, 10, 0, 0}, df30, 17982, false},
      {{1, 1, 0, 0}, df30, 109692, true},
      {{0, 1, 0, 3}, df60, 3600, true},
      {{0, 1, 0, 4}, df60, 3600, false},
      {{0, 0, 59, 29}, df30, 1799, false},
      {{0, 1, 0, 0}, {30, false, {30000, 1001}}, 1800, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(label_text(c.label, c.counting.drop));
    auto start = start_from_label(c.label, c.counting);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->start.frames, c.frames);
    ASSERT_EQ(start->skipped.has_value(), c.skipped);
    if (!c.skipped) continue;
    EXPECT_EQ(label_text(start->skipped->label, true), label_text(c.label, true));
    EXPECT_EQ(label_text(start->skipped->read_as, true),
              timecode_text(
                  {frame_rate(c.counting.fps == 30 ? "29.97" : "59.94"), start->start.frames + 1}));
  }
}

TEST(RateFromDecimal, FindsTheFractionExifToolPrinted) {
  const struct {
    const char* text;
    std::int64_t num, den;  // 0 / 0 for none
  } cases[] = {
      {"29.97002997", 30000, 1001},
      {"23.976023976024", 24000, 1001},
      {"59.9400599400599", 60000, 1001},
      {"23.976", 24000, 1001},
      {"25", 25, 1},
      {"50.0", 50, 1},
      {"12.5", 25, 2},
      {"", 0, 0},
      {"0", 0, 0},
      {"abc", 0, 0},
      {"25.", 0, 0},
      {"-25", 0, 0},
      {"1234567890123456789012", 0, 0},
      // 18 digits a side: 2^62 / 10 is the largest rate kept, as it stands.
      {"461168601842738790.4", std::int64_t{1} << 62, 10},
      {"461168601842738790.5", 0, 0},
      {"999999999999999999.999999999999999999", 0, 0},
      {"1000.999999999999999999", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto rate = rate_from_decimal(c.text);
    if (c.den == 0) {
      EXPECT_FALSE(rate);
      continue;
    }
    ASSERT_TRUE(rate);
    EXPECT_TRUE(Wide{rate->num} * c.den == Wide{c.num} * rate->den)
        << rate->num << "/" << rate->den;
  }
}

// A true rate's nominal one, to the nearest; none for a rate no clock counts, however many its
// digits.
TEST(NominalFps, RoundsTheRateToTheNearestClockRate) {
  const struct {
    TrueRate rate;
    int fps;
  } cases[] = {
      {{24000, 1001}, 24},
      {{30000, 1001}, 30},
      {{90000, 3003}, 30},
      {{1999, 2}, 1000},
      {{2001, 2}, 0},
      {{1, 3}, 0},
      {{std::int64_t{1} << 62, 10}, 0},
      {{std::numeric_limits<std::int64_t>::max(), 1}, 0},
      {{25, 0}, 0},
      {{-25, 1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate.num) + "/" + std::to_string(c.rate.den));
    EXPECT_EQ(nominal_fps(c.rate), c.fps);
  }
}

TEST(FramesOfSeconds, CountsThePicturesOwnFrames) {
  // 14,386 frames at 23.976 last 600.0169583 s: 14,400 at 24, but 14,386 at the clip's rate.
  EXPECT_EQ(frames_of_seconds("600.016958333333", {24000, 1001}), 14386);
  EXPECT_EQ(frames_of_seconds("1.001", {30000, 1001}), 30);
  EXPECT_EQ(frames_of_seconds("3723.16", {25, 1}), 93079);
  EXPECT_FALSE(frames_of_seconds("1e3", {25, 1}));
  // Frames past 64 bits are none, not a wrapped count.
  EXPECT_EQ(frames_of_seconds("999999999999", {25, 1}), 24999999999975);
  EXPECT_FALSE(frames_of_seconds("999999999999999999", {25, 1}));
  EXPECT_FALSE(frames_of_seconds("999999999999999999.9", {std::int64_t{1} << 62, 1}));
}

}  // namespace
