/*
 * Checks both directions of the frame naming: splitting a file name into prefix, number, digit
 * count and suffix, and building a run's display name from such parts.
 */
#include "frame_run.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameName, SplitsAnImageFramesNameRoundItsLastNumber) {
  const struct {
    const char* name;
    const char* parts;  // prefix|number|digits|suffix, or "none"
  } cases[] = {
      {"A001C004_.0086400.dpx", "A001C004_.|86400|7|.dpx"},
      {"sh010_comp_v001.1001.EXR", "sh010_comp_v001.|1001|4|.EXR"},
      {"A003_C002_000000.dng", "A003_C002_|0|6|.dng"},
      {"plate_100_final.tiff", "plate_|100|3|_final.tiff"},
      {"frame1.ari", "frame|1|1|.ari"},
      {"C0001.MP4", "none"},
      {"still.dpx", "none"},
      {"1234567890123456.dpx", "none"},
      {"123456789012345.dpx", "|123456789012345|15|.dpx"},
  };
  for (const auto& c : cases) {
    auto frame = frame_name(c.name);
    // Joining the four parts lets one comparison cover them all, and gives a name without a frame
    // number a value to compare.
    const std::string parts = frame ? frame->prefix + "|" + std::to_string(frame->number) + "|" +
                                          std::to_string(frame->digits) + "|" + frame->suffix
                                    : "none";
    EXPECT_EQ(parts, c.parts) << c.name;
  }
}

TEST(RunName, IsTheFormEditingSystemsReadASequenceBy) {
  // Seven digits pad 86400 to 0086400 at both ends of the range.
  EXPECT_EQ(run_name({"A001C004_.", ".dpx", 7, 86400, 86411}), "A001C004_.[0086400-0086411].dpx");
  // A count past its digits, as frame 9999 to 10000 would give.
  EXPECT_EQ(run_name({"f", ".exr", 2, 9, 100}), "f[09-100].exr");
}

}  // namespace
