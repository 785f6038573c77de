#include "sequence_timecode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string shown(const std::optional<FlaggedLabel>& label) {
  return label ? label_text(label->label, label->drop) : "none";
}

// DPX and OpenEXR keep SMPTE's 32 bits: HHMMSSFF in BCD, drop frame 0x40 in the frames byte.
TEST(PackedTimecode, ReadsBcdWithItsFlags) {
  const struct {
    std::uint32_t value;
    const char* label;
  } cases[] = {
      {0x01000000, "01:00:00:00"},
      {0x10010002 | 0x40, "10:01:00;02"},
      // Colour frame, field and binary group flags take nothing from the label.
      {0x23595929 | 0x80 | 0x8000 | 0x800000 | 0xC0000000, "23:59:59:29"},
      {0xFFFFFFFF, "none"},  // unset
      {0x0100001A, "none"},  // a frames digit past 9
      {0x01003A00, "none"},  // a seconds digit past 9
  };
  for (const auto& c : cases) EXPECT_EQ(shown(packed_timecode(c.value)), c.label) << c.value;
}

TEST(DngTimecode, ReadsTheFirstOfItsTimecodes) {
  const struct {
    const char* text;
    const char* label;
  } cases[] = {
      {"10.00.00.02.00.00.00.00", "02:00:00:10"},
      {"42.59.59.23.00.00.00.00 00.00.00.01.00.00.00.00", "23:59:59;02"},
      {"10.00.00.02", "none"},
      {"10.00.00.02.00.00.00.0", "none"},
      {"10-00-00-02-00-00-00-00", "none"},
      {"1a.00.00.02.00.00.00.00", "none"},
      {"10.00.00.02.00.00.00.00x", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(dng_timecode(c.text)), c.label) << c.text;
}

// DPX's TV header wins, but not where ExifTool found the header of another length; then
// OpenEXR's, then CinemaDNG's, each with its own rate.
TEST(FrameTimecode, TakesTheFirstFieldThatHoldsATimecode) {
  const std::string hour = std::to_string(0x01000000);
  const struct {
    const char* what;
    FrameTags tags;
    const char* label;
    const char* rate;
  } cases[] = {
      {"DPX",
       {.dpx_timecode = hour, .dpx_rate = "24", .dpx_original_rate = "25"},
       "01:00:00:00",
       "24"},
      {"DPX, its original rate",
       {.dpx_timecode = hour, .dpx_original_rate = "25"},
       "01:00:00:00",
       "25"},
      {"DPX with an odd header", {.dpx_timecode = hour, .dpx_odd_header = true}, "none", ""},
      {"DPX unset, then OpenEXR",
       {.dpx_timecode = "4294967295", .exr_timecode = hour + " 0", .exr_rate = "29.97002997"},
       "01:00:00:00",
       "29.97002997"},
      {"CinemaDNG",
       {.dng_timecode = "10.00.00.02.00.00.00.00", .dng_rate = "25"},
       "02:00:00:10",
       "25"},
      {"no number", {.dpx_timecode = "soon"}, "none", ""},
      {"past 32 bits", {.exr_timecode = "4294967296 0"}, "none", ""},
      {"nothing", {}, "none", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto own = frame_timecode(c.tags);
    EXPECT_EQ(own ? shown(own->label) : "none", c.label);
    EXPECT_EQ(own ? own->rate.value_or("") : "", c.rate);
  }
}

}  // namespace
