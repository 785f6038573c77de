#include "track_counting.h"

#include <gtest/gtest.h>

namespace {

// The nominal rate is the time scale over the frame duration, rounded; the byte only confirms.
TEST(TrackCounting, CountsAtTheTimeScaleOverTheFrameDurationRounded) {
  const struct {
    std::uint32_t scale, duration, byte;
    bool drop;
    int fps;
    bool disagrees;
  } cases[] = {
      {30000, 1001, 30, false, 30, false},
      // An action camera's 29.97 track: its byte says 29, one below, as 23 for 23.976 and 59 for
      // 59.94 do.
      {90000, 3003, 29, false, 30, false},
      {24000, 1001, 23, false, 24, false},
      {60000, 1001, 59, true, 60, false},
      {25, 1, 25, false, 25, false},
      // Any other byte is named, and the rounded rate taken.
      {90000, 3003, 25, false, 30, true},
      {90000, 3003, 31, false, 30, true},
      {25, 1, 30, false, 25, true},
      {30000, 1001, 28, true, 30, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + "/" + std::to_string(c.duration) + " byte " +
                 std::to_string(c.byte));
    auto counting = track_counting({0, c.scale, c.duration, c.byte, c.drop});
    ASSERT_TRUE(counting) << counting.error();
    EXPECT_EQ(counting->counting.fps, c.fps);
    EXPECT_EQ(counting->counting.drop, c.drop);
    EXPECT_EQ(counting->counting.rate.num * c.duration, counting->counting.rate.den * c.scale);
    EXPECT_EQ(counting->byte_disagrees, c.disagrees);
  }
}

// Frame 2,100,244 of a 29.97 track whose byte says 29: 19:26:48:04 in a 30 list, as ffprobe
// shows it, not the moment a 29 fps count would make of it (19:27:58:04).
TEST(TrackCounting, KeepsTheCountOfA2997TrackWhoseByteSays29) {
  auto counting = track_counting({2100244, 90000, 3003, 29, false});
  ASSERT_TRUE(counting);
  EXPECT_EQ(timecode_text(start_at_rate({2100244, counting->counting}, *frame_rate("30"))),
            "19:26:48:04");
}

// No clock drops frames at 24 or 25: a track flagged so, as phone camera apps write it, counts as
// non-drop, as editing systems read it, and says so. At 30 and 60 the flag stands.
TEST(TrackCounting, ReadsADropFrameFlagThatNoClockAtItsRateKeepsAsNonDrop) {
  const struct {
    std::uint32_t scale, duration;
    bool drop, ignored;
  } cases[] = {
      {25, 1, true, true},   {24000, 1001, true, true},  {24, 1, true, true},
      {50, 1, true, true},   {30000, 1001, true, false}, {60000, 1001, true, false},
      {25, 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + "/" + std::to_string(c.duration));
    auto counting = track_counting({0, c.scale, c.duration, 0, c.drop});
    ASSERT_TRUE(counting) << counting.error();
    EXPECT_EQ(counting->counting.drop, c.drop && !c.ignored);
    EXPECT_EQ(counting->drop_flag_ignored, c.ignored);
  }
}

TEST(TrackCounting, SaysWhyNoClockCountsAsTheTrackSays) {
  const struct {
    TrackTimecode track;
    const char* error;
  } cases[] = {
      {{0, 0, 1, 25, false}, "its timecode track gives no frame rate"},
      {{0, 25, 0, 25, false}, "its timecode track gives no frame rate"},
      {{0, 1, 3, 25, false}, "its timecode track's frames last 3/1 s, which no clock counts"},
      {{0, 4000000000, 1, 25, false},
       "its timecode track's frames last 1/4000000000 s, which no clock counts"},
  };
  for (const auto& c : cases) {
    auto counting = track_counting(c.track);
    ASSERT_FALSE(counting);
    EXPECT_EQ(counting.error(), c.error);
  }
}

}  // namespace
