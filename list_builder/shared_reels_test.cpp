#include "shared_reels.h"

#include <gtest/gtest.h>

namespace {

const std::string kTellApart =
    ". An editing system tells sources apart by reel, so it cannot tell the clips of one name "
    "apart; rename them so that each has a name of its own.";

TEST(SharedReels, NameEachReelGivenTwiceWithItsFoldersInWalkOrder) {
  Reels reels{"/media/day1", {}, {}};
  add_reel(reels, "00000.MTS", "A/STREAM");
  add_reel(reels, "00001.MTS", "A/STREAM");
  add_reel(reels, "C0001.MP4", "");
  EXPECT_EQ(shared_reels_line(reels), "");
  add_reel(reels, "00001.MTS", "B/STREAM");
  add_reel(reels, "00000.MTS", "B/STREAM");
  add_reel(reels, "00000.MTS", "");
  EXPECT_EQ(shared_reels_line(reels),
            "2 reel names are each given to more than one clip: \"00001.MTS\" in \"A/STREAM\" and "
            "\"B/STREAM\"; \"00000.MTS\" in \"A/STREAM\", \"B/STREAM\" and \"/media/day1\"" +
                kTellApart);
}

TEST(SharedReels, CountTheReelsPastFive) {
  Reels reels;
  for (char n = '0'; n <= '6'; ++n)
    for (const char* card : {"A", "B"}) add_reel(reels, std::string(1, n) + ".MTS", card);
  EXPECT_EQ(shared_reels_line(reels),
            "7 reel names are each given to more than one clip: \"0.MTS\" in \"A\" and \"B\"; "
            "\"1.MTS\" in \"A\" and \"B\"; \"2.MTS\" in \"A\" and \"B\"; \"3.MTS\" in \"A\" and "
            "\"B\"; \"4.MTS\" in \"A\" and \"B\"; and 2 more" +
                kTellApart);
}

}  // namespace
