#include "camera_timecode.h"

#include <gtest/gtest.h>

#include "timecode.h"

namespace {

// The label of a start in its own counting, at the list rate of that counting.
std::string label_at_own_rate(const ClipStart& start, std::string_view rate_text) {
  return timecode_text(start_at_rate(start, *frame_rate(rate_text)));
}

TEST(SonyStart, DecodesTheWorkedValuesAtTheClipsOwnRate) {
  const struct {
    const char* value;
    const char* tc_fps;
    const char* half_step;
    int fps;
    bool drop;
    const char* rate;  // the list rate that counts as the clip does
    const char* label;
  } cases[] = {
      {"67212901", "30", "false", 30, true, "29.97", "01:29:21;27"},
      {"12452314", "25", "false", 25, false, "25", "14:23:45:12"},
      {"52023422", "30", "true", 60, true, "59.94", "22:34:02;24"},
      {"12332211", "25", "true", 50, false, "50", "11:22:33:24"},
      // The second frame of a pair: 0x80 of the seconds byte at 59.94, of the hours at 50.
      {"52823422", "30", "true", 60, true, "59.94", "22:34:02;25"},
      {"12332291", "25", "true", 50, false, "50", "11:22:33:25"},
      // Colour frame (0x80 of the frames byte) is no part of the label.
      {"E7212901", "30", "false", 30, true, "29.97", "01:29:21;27"},
      {"00000010", "24", "false", 24, false, "24", "10:00:00:00"},
      // 01:01:00;00, which drop frame skips, is read as the next label: 01:01:00;02.
      {"40000101", "30", "false", 30, true, "29.97", "01:01:00;02"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    auto start = sony_start(c.value, c.tc_fps, c.half_step, std::nullopt);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->start.counting.fps, c.fps);
    EXPECT_EQ(start->start.counting.drop, c.drop);
    EXPECT_EQ(label_at_own_rate(start->start, c.rate), c.label);
    EXPECT_EQ(start->skipped.has_value(), std::string_view(c.value) == "40000101");
  }
}

TEST(SonyStart, RefusesWhatIsNoTimecode) {
  const struct {
    const char* value;
    const char* tc_fps;
    const char* half_step;
  } cases[] = {
      {"6721290", "30", "false"},   // seven digits
      {"6721290G", "30", "false"},  // not hex
      {"6A212901", "30", "false"},  // not BCD
      {"30000000", "30", "false"},  // frame 30 at 30
      {"00006000", "25", "false"},  // minute 60
      {"00000024", "25", "false"},  // hour 24
      {"00000000", "29.97", "false"}, {"00000000", "30", "maybe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_FALSE(sony_start(c.value, c.tc_fps, c.half_step, std::nullopt));
  }
}

TEST(AvchdStart, ReadsHexBcdBytesWithTheirFlags) {
  auto dropped = avchd_start("01:29:21:67");
  ASSERT_TRUE(dropped);
  EXPECT_TRUE(dropped->drop);
  EXPECT_EQ(dropped->label.hours, 1);
  EXPECT_EQ(dropped->label.minutes, 29);
  EXPECT_EQ(dropped->label.seconds, 21);
  EXPECT_EQ(dropped->label.frames, 27);
  auto plain = avchd_start("94:23:45:92");  // 0x80 bits set on hours and frames
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->drop);
  EXPECT_EQ(plain->label.hours, 14);
  EXPECT_EQ(plain->label.frames, 12);
  for (const char* bad :
       {"", "01:29:21", "01:29:21:6", "01-29-21-67", "01:2A:21:67", "0x:29:21:67"})
    EXPECT_FALSE(avchd_start(bad)) << bad;
}

TEST(XmpTimeFormat, NamesEachCounting) {
  const struct {
    const char* format;
    int fps;
    bool drop;
    std::int64_t num, den;
  } cases[] = {
      {"23976Timecode", 24, false, 24000, 1001},
      {"24Timecode", 24, false, 24, 1},
      {"25Timecode", 25, false, 25, 1},
      {"2997DropTimecode", 30, true, 30000, 1001},
      {"2997NonDropTimecode", 30, false, 30000, 1001},
      {"30Timecode", 30, false, 30, 1},
      {"50Timecode", 50, false, 50, 1},
      {"5994DropTimecode", 60, true, 60000, 1001},
      {"5994NonDropTimecode", 60, false, 60000, 1001},
      {"60Timecode", 60, false, 60, 1},
  };
  for (const auto& c : cases) {
    auto counting = xmp_time_format(c.format);
    ASSERT_TRUE(counting) << c.format;
    EXPECT_EQ(counting->fps, c.fps);
    EXPECT_EQ(counting->drop, c.drop);
    EXPECT_EQ(counting->rate.num * c.den, c.num * counting->rate.den) << c.format;
  }
  EXPECT_FALSE(xmp_time_format("2997Timecode"));
  EXPECT_FALSE(xmp_time_format(""));
}

}  // namespace
