#include "timecode.h"

#include <gtest/gtest.h>

namespace {

const FrameRate& rate(std::string_view text) {
  // The lookup gives nullptr for an unknown text, so pass only a rate text of the menu.
  return *frame_rate(text);
}

// The label must be spelled just as timecode_text writes it, since it is compared as text as well
// as read. At 29.97, index 1800 is 00:01:00;02 because minute 1 skips numbers 00 and 01, while
// 17982 is 00:10:00;00 because a tenth minute skips none.
struct LabelCase {
  std::string_view rate;
  std::int64_t index;  // counted from zero
  std::string_view label;
};

// Reference frames at the drop-frame boundaries, and the plain rates.
constexpr LabelCase kLabels[] = {
    {"29.97", 0, "00:00:00;00"},       {"29.97", 1799, "00:00:59;29"},
    {"29.97", 1800, "00:01:00;02"},    {"29.97", 3597, "00:01:59;29"},
    {"29.97", 3598, "00:02:00;02"},    {"29.97", 17981, "00:09:59;29"},
    {"29.97", 17982, "00:10:00;00"},   {"29.97", 107892, "01:00:00;00"},
    {"29.97", 2589407, "23:59:59;29"}, {"59.94", 3599, "00:00:59;59"},
    {"59.94", 3600, "00:01:00;04"},    {"59.94", 35964, "00:10:00;00"},
    {"59.94", 215784, "01:00:00;00"},  {"25", 90000, "01:00:00:00"},
    {"23.98", 86400, "01:00:00:00"},   {"24", 86399, "00:59:59:23"},
    {"30", 1800, "00:01:00:00"},       {"50", 179999, "00:59:59:49"},
    {"60", 216000, "01:00:00:00"},
};

TEST(Timecode, LabelsAndFrameIndexesAgreeBothWays) {
  for (const LabelCase& c : kLabels) {
    SCOPED_TRACE(std::string(c.rate) + " " + std::string(c.label));
    auto value = timecode_from_text(rate(c.rate), c.label);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->number, c.index + 1);  // frames are numbered from one
    EXPECT_EQ(timecode_text(Timecode{&rate(c.rate), c.index + 1}), c.label);
  }
}

TEST(Timecode, EveryDropFrameLabelReadsBackAsItsFrame) {
  for (std::string_view text : {"29.97", "59.94"}) {
    const FrameRate& r = rate(text);
    // The bound is 72000 frames at 29.97 and 144000 at 59.94, a little over 40 minutes, so tenth
    // minutes are crossed too. A step of 7 shares no factor with 30 or 60, so the samples do not
    // keep to the same frame positions.
    for (std::int64_t index = 0; index < 2 * 36000 * r.fps / 30; index += 7) {
      std::string label = timecode_text(Timecode{&r, index + 1});
      ASSERT_EQ(timecode_from_text(r, label)->number, index + 1) << label;
    }
  }
}

struct TextCase {
  std::string_view rate;
  std::string_view text;
  std::int64_t index;
};

constexpr TextCase kTexts[] = {
    {"25", "012:00:00:00", 12 * 90000},  // an hour field of three digits
    {"24", "00:00:00:5", 5},             // one-digit frames
    {"24", "00:00:00:48", 48},           // frames past the rate carry into the seconds
    {"24", "00:00:00:0", 0},
    {"29.97", "00:00:59:28", 1798},  // a drop-frame label written with colons
    {"29.97", "00;00;59;28", 1798},  // and with semicolons only
    {"29.97", "00:01:00.02", 1799},  // three fields with a fraction: seconds, not a label
    // Lengths in seconds at the real rate, rounded to the nearest frame.
    {"23.98", "00:00:10.01", 240},
    {"23.98", "00:00:41.709", 1000},
    {"24", "00:00:12", 288},
    {"25", "00:00:0.5", 13},  // 12.5 frames round up
    {"25", "00:00:0.019", 0},
    {"25", "00:00:0.02", 1},
    {"29.97", "00:00:10.010", 300},
    {"59.94", "00:00:123.4567", 7400},
    {"60", "00:00:86400", 5184000},
    {"50", "00:00:1.00000000000000000", 50},
};

TEST(Timecode, ReadsLabelsAndLengths) {
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(std::string(c.rate) + " " + std::string(c.text));
    auto value = timecode_from_text(rate(c.rate), c.text);
    ASSERT_TRUE(value) << value.error();
    EXPECT_EQ(value->number, c.index + 1);
  }
}

TEST(Timecode, RejectsWhatIsNoTimecode) {
  // Here 00:00;10.5 fails because a semicolon rules out a length in seconds, and 1234567890
  // because a field holds at most nine significant digits.
  for (std::string_view text :
       {"", "00:00:00:", "00:00:00:abc", "00:00:00:-3", "00:00:00:1.5", "00:00:00: 12",
        "00:00:00:12 ", "1:2", "00:00:00:00:00", "00:00;10.5", "00:00:1e5", "00:00:inf", "00:00:-1",
        "00:00:.", "00:00:1.", "00:00:00:1234567890", "10 s"}) {
    EXPECT_FALSE(timecode_from_text(rate("24"), text)) << '"' << text << '"';
  }
}

TEST(Timecode, TextWrapsAtOneDay) {
  const FrameRate& r = rate("25");
  EXPECT_EQ(timecode_text(*timecode_from_text(r, "24:00:00:00")), "00:00:00:00");
  EXPECT_EQ(timecode_text(*timecode_from_text(r, "25:00:00:01")), "01:00:00:01");
  EXPECT_EQ(timecode_text(Timecode{&r, 0}), "23:59:59:24");  // a frame before the first
  const FrameRate& df = rate("29.97");
  // A drop-frame day is 2592000 - 2 * 1296 = 2589408 frames, which is the very index this label
  // reads as, so it wraps to zero.
  EXPECT_EQ(timecode_text(*timecode_from_text(df, "24:00:00;00")), "00:00:00;00");
}

TEST(Timecode, ArithmeticActsOnFrameNumbers) {
  const FrameRate& r = rate("24");
  Timecode start = *timecode_from_text(r, "01:00:00:00");
  Timecode handles = *timecode_from_text(r, "00:00:00:12");
  // The number of 00:00:00:12 is 13, so 1 comes off to leave a distance of 12 frames: 86401 + 12
  // is 01:00:00:12.
  EXPECT_EQ(timecode_text(start + (handles - 1)), "01:00:00:12");
  EXPECT_EQ(timecode_text(start - handles), "00:59:59:11");
  EXPECT_EQ(timecode_text((handles * 2) - 1), "00:00:01:00");
}

TEST(Timecode, OnlyTheMenuRatesExist) {
  EXPECT_EQ(frame_rate("23.976"), nullptr);
  EXPECT_EQ(frame_rate("29.97")->fps, 30);
  EXPECT_TRUE(frame_rate("59.94")->drop);
  EXPECT_FALSE(frame_rate("23.98")->drop);
}

}  // namespace

// The first label of a whole second: at drop frame, the first frame number its minute keeps.
TEST(Timecode, EachSecondStartsAtItsFirstLabel) {
  const struct {
    std::string_view rate;
    std::int64_t second;
    std::string_view label;
  } cases[] = {
      {"29.97", 3660, "01:01:00;02"}, {"29.97", 3661, "01:01:01;00"},
      {"29.97", 4200, "01:10:00;00"}, {"59.94", 3660, "01:01:00;04"},
      {"25", 86399, "23:59:59:00"},   {"23.98", 60, "00:01:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rate) + " " + std::string(c.label));
    const FrameRate& r = rate(c.rate);
    EXPECT_EQ(timecode_text(Timecode{&r, second_start(r, c.second) + 1}), c.label);
    // The frame before it is still in the second before.
    EXPECT_NE(timecode_text(Timecode{&r, second_start(r, c.second)}).substr(6, 2),
              std::string(c.label).substr(6, 2));
  }
}
