#include "walk_notices.h"

#include <gtest/gtest.h>

namespace {

const std::string kRemedy = "Run the setup again.";
const std::string kSaid = "Can't locate Image/ExifTool/QuickTime.pm in @INC";

// A walk of `files` files on which ExifTool ended without answering with each of `said`.
WalkSummary walk(std::int64_t files, std::int64_t clips, const std::vector<std::string>& said) {
  WalkSummary summary;
  summary.files = files;
  summary.clips = clips;
  for (const std::string& words : said) count_exiftool_stop(words, summary);
  summary.unread_files = static_cast<std::int64_t>(said.size());
  return summary;
}

// ExifTool itself is blamed only where it ended alike on several files, or on the only one.
TEST(DamagedExifTool, IsToldWhenExifToolEndedAlikeOnTheFiles) {
  const std::string two_alike =
      "ExifTool itself looks damaged, not your files: it ended without "
      "answering on 2 files, saying \"" +
      kSaid + "\". " + kRemedy;
  struct Case {
    const char* what;
    WalkSummary summary;
    std::string line;
  } cases[] = {
      {"two alike among others", walk(5, 3, {kSaid, kSaid}), two_alike},
      {"the only file", walk(1, 0, {kSaid}),
       "ExifTool itself looks damaged, not your files: it ended without answering on 1 file, "
       "saying \"" +
           kSaid + "\". " + kRemedy},
      {"alike without a word", walk(2, 0, {"", ""}),
       "ExifTool itself looks damaged, not your files: it ended without answering on 2 files. " +
           kRemedy},
      {"one of several files", walk(4, 3, {kSaid}), ""},
      {"in other words", walk(3, 1, {kSaid, "Out of memory!"}), ""},
      {"in words and without", walk(3, 1, {kSaid, ""}), ""},
      {"never", walk(3, 3, {}), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(damaged_exiftool_line(c.summary, kRemedy), c.line) << c.what;
}

TEST(NoClipRead, BlamesExifToolRatherThanTheFilesWhenItLooksDamaged) {
  const std::string start =
      "Kestrune could not read any of the 2 files in \"/clips\" as a clip, so it made no list and "
      "an earlier list is as it was. ";
  EXPECT_EQ(no_clip_read_line("/clips", walk(2, 0, {kSaid, kSaid}), kRemedy),
            start + damaged_exiftool_line(walk(2, 0, {kSaid, kSaid}), kRemedy));
  EXPECT_EQ(no_clip_read_line("/clips", walk(2, 0, {kSaid, "Out of memory!"}), kRemedy),
            start + "Check the files named above, then run Kestrune again.");
}

// The lines about a clip read where its file left a choice, each naming what it read and how.
TEST(ReadingNotices, NameWhatWasReadAndHow) {
  ClipTiming timing;
  EXPECT_TRUE(reading_notices(timing, "A.wav").empty());
  timing.sound_problem = "it is no WAVE file";
  timing.skipped_label = SkippedLabel{{1, 1, 0, 0}, {1, 1, 0, 2}};
  timing.disagreeing_byte = ClipTiming::RateByte{25, 30};
  const std::vector<std::string> expected = {
      "\"A.wav\": Kestrune could not count the samples of its sound (it is no WAVE file), so its "
      "length is the Duration that ExifTool gives, which may run past the end of the sound.",
      "\"A.wav\" starts at 01:01:00;00, a label that no drop-frame clock shows, so Kestrune reads "
      "it as 01:01:00;02, the next label shown.",
      "\"A.wav\" has a QuickTime timecode track whose frames-a-second byte says 25 where its time "
      "scale and frame duration give 30, so Kestrune counts its timecode at 30 frames a second.",
  };
  EXPECT_EQ(reading_notices(timing, "A.wav"), expected);
}

}  // namespace
