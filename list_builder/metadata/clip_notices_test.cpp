/*
 * Checks that reading_notices is silent for a default ClipTiming and gives its exact sentences, in
 * order, once four of its fields are set.
 */
#include "clip_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lines about a clip read where its file left a choice, each naming what it read and how.
TEST(ReadingNotices, NameWhatWasReadAndHow) {
  ClipTiming timing;
  // Guards the silent case first, before any field is set on the same object.
  EXPECT_TRUE(reading_notices(timing, "A.wav").empty());
  timing.sound_problem = "it is no WAVE file";
  timing.skipped_label = SkippedLabel{{1, 1, 0, 0}, {1, 1, 0, 2}};
  timing.disagreeing_byte = ClipTiming::RateByte{25, 30};
  // The value is the track's rate, which the sentence repeats.
  timing.ignored_drop_flag = 25;
  const std::vector<std::string> expected = {
      "\"A.wav\": Kestrune could not count the samples of its sound (it is no WAVE file), so its "
      "length is the Duration that ExifTool gives, which may run past the end of the sound.",
      "\"A.wav\" starts at 01:01:00;00, a label that no drop-frame clock shows, so Kestrune reads "
      "it as 01:01:00;02, the next label shown.",
      "\"A.wav\" has a QuickTime timecode track whose frames-a-second byte says 25 where its time "
      "scale and frame duration give 30, so Kestrune counts its timecode at 30 frames a second.",
      "\"A.wav\" has a QuickTime timecode track at 25 frames a second marked drop frame, which no "
      "clock at that rate counts, so Kestrune reads its timecode as non-drop.",
  };
  // Comparing whole vectors pins the order and the count too: length_problem stays empty, so its
  // line must not appear among the four.
  EXPECT_EQ(reading_notices(timing, "A.wav"), expected);
}

}  // namespace
