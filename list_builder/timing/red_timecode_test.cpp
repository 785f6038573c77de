#include "red_timecode.h"

#include <gtest/gtest.h>

namespace {

// Above 30 a second RED's timecode counts at half the rate: each of its frames is two.
TEST(RedStart, CountsAtHalfTheRateAbove30) {
  const struct {
    const char* label;
    const char* rate;
    std::int64_t frames;  // -1: no start
    bool half;
  } cases[] = {
      {"01:00:00:00", "23.976", 86400, false},
      {"01:00:00:12", "25", 90012, false},
      {"10:00:00:12", "59.94", 36000 * 60 + 24, true},
      {"00:00:01:29", "60", 60 + 58, true},
      // A frames field at or past half the rate counts at the whole rate.
      {"00:00:01:30", "50", 50 + 30, false},
      // Never drop frame: 00:01:00:00 at 29.97 is frame 1800.
      {"00:01:00:00", "29.97", 1800, false},
      {"00:00:00:25", "25", -1, false},
      {"01:00:00", "25", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " at " + c.rate);
    auto start = red_start(c.label, *list_rate_counting(c.rate, false));
    ASSERT_EQ(start.has_value(), c.frames >= 0);
    if (!start) continue;
    EXPECT_EQ(start->start.frames, c.frames);
    EXPECT_EQ(start->half_rate, c.half);
  }
}

TEST(RedBreaks, NamesTheFilesThatDoNotFollowOn) {
  const Counting at_25 = *list_rate_counting("25", false);
  const Counting at_50 = *list_rate_counting("50", false);
  const struct {
    const char* what;
    std::vector<RedSegment> segments;
    Counting counting;
    std::vector<std::size_t> breaks;
  } cases[] = {
      {"following on", {{10, "02:00:00:00"}, {8, "02:00:00:10"}, {5, "02:00:00:18"}}, at_25, {}},
      {"a file that starts late", {{10, "02:00:00:00"}, {8, "02:00:00:12"}}, at_25, {1}},
      {"one that starts early",
       {{10, "02:00:00:00"}, {8, "02:00:00:10"}, {5, "02:00:00:17"}},
       at_25,
       {2}},
      {"a start unread is not checked",
       {{10, "02:00:00:00"}, {8, std::nullopt}, {5, "x"}},
       at_25,
       {}},
      {"across midnight", {{25, "23:59:59:00"}, {8, "00:00:00:00"}}, at_25, {}},
      // At half the rate an odd count of frames ends between two labels.
      {"at half the rate", {{11, "01:00:00:00"}, {4, "01:00:00:05"}}, at_50, {}},
      {"at half the rate, late", {{11, "01:00:00:00"}, {4, "01:00:00:06"}}, at_50, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(red_breaks(c.segments, c.counting), c.breaks);
  }
}

}  // namespace
