/*
 * Pins the exact wording of the notices, so a change of text in red_notices.cpp must be made here
 * too. The clips are put together by hand and need no files on disk.
 */
#include "red_notices.h"

#include <gtest/gtest.h>

namespace {

// The last field is the bare file name: the break notice shows "A_003.R3D" by it, while the clip
// itself appears with its folder.
FoundFile found(const std::string& relative) {
  const std::filesystem::path path = relative;
  return {path, path, path.filename()};
}

TEST(RedNotices, SayHowTheStartWasReadAndWhichFilesDoNotFollowOn) {
  WalkClip clip{found("A.RDC/A_001.R3D"), {found("A.RDC/A_002.R3D"), found("A.RDC/A_003.R3D")}};
  ClipTiming timing;
  // A timing with neither a half rate nor a break gives no notice.
  EXPECT_TRUE(red_notices(timing, clip).empty());
  timing.red_half_rate = "10:00:00:12";
  // Position 2 counts from the clip's first file, so it names A_003.R3D, the second of the later
  // ones.
  timing.red_breaks = {2};
  const std::vector<std::string> expected = {
      "\"A.RDC/A_001.R3D\" runs at more than 30 frames a second, where RED's timecode counts at "
      "half the clip's rate, so Kestrune reads its start timecode 10:00:00:12 at half its rate.",
      "\"A.RDC/A_001.R3D\": its file \"A_003.R3D\" does not start where the file before it ends, "
      "so a part of the clip may be missing; its event lasts as long as its files together.",
  };
  EXPECT_EQ(red_notices(timing, clip), expected);
}

TEST(RedNotices, NameTheFilesLeftOutForAMissingFirstFile) {
  WalkClip alone{found("B_002.R3D"), {}, "B_001.R3D"};
  EXPECT_EQ(missing_start_notice(alone),
            "Left out \"B_002.R3D\": it continues a RED clip whose file \"B_001.R3D\" is missing, "
            "so Kestrune cannot tell where the clip starts. Copy the whole clip folder from the "
            "card, then run Kestrune again.");
  WalkClip more{found("B_004.R3D"), {found("B_005.R3D"), found("B_006.R3D")}, "B_003.R3D"};
  // Only the opening differs from the single file's notice above.
  EXPECT_TRUE(missing_start_notice(more).starts_with(
      "Left out \"B_004.R3D\" and the 2 files after it: they continue a RED clip whose file "
      "\"B_003.R3D\" is missing"));
}

}  // namespace
