/*
 * Feeds clips to add_reel in walk order and compares the whole line of shared_reels_line. The
 * cases cover the order of reels and folders, the limit on the names given, and a card of 100,000
 * clips.
 */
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
  // 00001.MTS is met again before 00000.MTS, so it leads the line although its first clip came
  // later.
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
  // Seven reels, each on both cards: five are named and 7 - 5 = 2 are counted.
  for (char n = '0'; n <= '6'; ++n)
    for (const char* card : {"A", "B"}) add_reel(reels, std::string(1, n) + ".MTS", card);
  EXPECT_EQ(shared_reels_line(reels),
            "7 reel names are each given to more than one clip: \"0.MTS\" in \"A\" and \"B\"; "
            "\"1.MTS\" in \"A\" and \"B\"; \"2.MTS\" in \"A\" and \"B\"; \"3.MTS\" in \"A\" and "
            "\"B\"; \"4.MTS\" in \"A\" and \"B\"; and 2 more" +
                kTellApart);
}

// A card of many clips: the reels met once are told apart from those met again however many
// there are, and a reel given to many clips names its first folders and counts the others.
TEST(SharedReels, TellTheReelsMetAgainAmongManyClips) {
  Reels reels{"/media/day1", {}, {}};
  auto clip = [](int n) {
    std::string name = std::to_string(n);
    return "C" + std::string(6 - name.size(), '0') + name + ".MP4";
  };
  auto folder = [](const std::string& card, int n) {
    // A thousand clips a folder, so clip 50000 lies in "A/50".
    return card + "/" + std::to_string(n / 1000);
  };
  for (int n = 0; n < 100000; ++n) add_reel(reels, clip(n), folder("A", n));
  EXPECT_EQ(shared_reels_line(reels), "");
  for (int n : {99999, 0, 50000}) add_reel(reels, clip(n), folder("B", n));
  // With A and B this makes 8 clips of C000000.MP4: three folders named and 5 more.
  for (int card = 0; card < 6; ++card) add_reel(reels, clip(0), "C" + std::to_string(card));
  // Clips 7 and 14 fill the last two of the five named places; 21 and 28 are only counted, which
  // makes 7 reels and "2 more".
  for (int n = 1; n <= 4; ++n) add_reel(reels, clip(n * 7), "D");
  EXPECT_EQ(shared_reels_line(reels),
            "7 reel names are each given to more than one clip: \"C099999.MP4\" in \"A/99\" and "
            "\"B/99\"; \"C000000.MP4\" in \"A/0\", \"B/0\", \"C0\" and 5 more; \"C050000.MP4\" in "
            "\"A/50\" and \"B/50\"; \"C000007.MP4\" in \"A/0\" and \"D\"; \"C000014.MP4\" in "
            "\"A/0\" and \"D\"; and 2 more" +
                kTellApart);
}

}  // namespace
