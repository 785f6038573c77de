// kestrune_main's words after the walk on a real day's folders: clips at another rate than the
// list's, handles longer than every clip, an empty folder, two cards whose clips share names.

#include "camera_clips.h"
#include "desktop_scene.h"

namespace fs = std::filesystem;

namespace {

using KestruneMainWords = DesktopScene;

// Whether `output` holds `line` as a whole line.
bool has_line(const std::string& output, const std::string& line) {
  return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
}

void copy_fixture(const std::string& name, const fs::path& folder) {
  fs::copy_file(fixture_folder(name) / name, folder / name);
}

// Three clips that start at 10:00:00:00 at 25 fps, by MXF, timecode track and XMP, beside
// clips stamped at the list's rate: where they are most of the folder, the line after the walk
// names the letter that keeps their timecodes, and that letter does.
TEST_F(KestruneMainWords, ClipsAtAnotherRateAreNamedAndMostOfThemGetTheirLetter) {
  const std::string moved =
      "3 clips run at 25 fps, and the list at 23.98: \"25.mxf\", \"track_25.mov\" and "
      "\"xmp_25.mov\". Their events were moved to the frames nearest the same moments, so their "
      "source timecodes are not the clips' own.";
  struct Case {
    int stamped;  // clips at the list's own rate
    std::string most;
  } cases[] = {
      {1,
       "Most of the clips, 3 of 4, run at 25 fps: choosing C. 25 in the menu keeps their own "
       "timecodes."},
      {3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamped);
    fs::remove_all(clips_);
    fs::create_directories(clips_);
    fs::remove(list_);
    for (const char* name : {"25.mxf", "track_25.mov", "xmp_25.mov"}) copy_fixture(name, clips_);
    for (int i = 0; i < c.stamped; ++i) clip("A00" + std::to_string(i) + ".mov");
    ProgramRun result = run_program({KESTRUNE_MAIN}, options(clips_.string() + "\na\n0\nx\n"));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(has_line(result.output, moved)) << result.output;
    if (!c.most.empty()) {
      EXPECT_TRUE(has_line(result.output, c.most)) << result.output;
    } else {
      EXPECT_EQ(result.output.find("Most of the clips"), std::string::npos) << result.output;
    }
  }
  // At the letter named, the same clips keep their own 10:00:00:00 and nothing is said of them.
  fs::remove(list_);
  ProgramRun kept = run_program({KESTRUNE_MAIN}, options(clips_.string() + "\nc\n0\nx\n"));
  EXPECT_EQ(kept.status, 0) << kept.output;
  EXPECT_EQ(kept.output.find(" run at "), std::string::npos) << kept.output;
  const std::string list = read_file(list_);
  for (const char* name : {"25.mxf", "track_25.mov", "xmp_25.mov"})
    EXPECT_NE(list.find(std::string(name) + " V     C        10:00:00:00 "), std::string::npos)
        << list;
}

// Three good clips of 108, 150 and 192 frames at 25 fps: too short for 120 handles, or 96, but
// not for the 95 that the line asks for.
TEST_F(KestruneMainWords, HandlesLongerThanEveryClipAreNamedRatherThanTheFiles) {
  clip("a.mov", 4320);
  clip("b.mov", 6000);
  clip("c.mov", 7680);
  const auto too_many = [&](const std::string& handles) {
    return "The 3 clips in \"" + clips_.string() + "\" are all too short for " + handles +
           " frame handles at both ends, so Kestrune made no list and an earlier list is as it "
           "was. The longest, \"c.mov\", has 192 frames: run Kestrune again with at most 95 frame "
           "handles.";
  };
  struct Case {
    std::string handles;
    int status;
    std::string last_line;
  } cases[] = {
      {"120", 1, too_many("120")},
      {"96", 1, too_many("96")},
      {"95", 0, "Your EDL is on your desktop!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handles);
    std::ofstream(list_, std::ios::binary) << kEarlier;
    ProgramRun result = run_program(
        {KESTRUNE_MAIN}, options("y\n" + clips_.string() + "\nc\n" + c.handles + "\nx\n"));
    EXPECT_EQ(result.status, c.status) << result.output;
    EXPECT_TRUE(result.output.ends_with(c.last_line + "\n")) << result.output;
    EXPECT_TRUE(
        has_line(result.output, "Left out \"a.mov\": it is 108 frames long, too short for " +
                                    c.handles + " frame handles at both ends."))
        << result.output;
    EXPECT_EQ(result.output.find("could not read"), std::string::npos) << result.output;
    if (c.status == 1) expect_earlier_list_or_none(true);
  }
  EXPECT_NE(read_file(list_).find("000001  c.mov V     C        01:00:03:20 01:00:03:22 "),
            std::string::npos)
      << read_file(list_);
}

// A card not mounted, or a folder of nothing but empty folders: the earlier list stays, and
// the run ends as it does on a folder of no clips.
TEST_F(KestruneMainWords, AnEmptyFolderKeepsTheEarlierListAndFails) {
  for (bool subfolder : {false, true}) {
    SCOPED_TRACE(subfolder);
    if (subfolder) fs::create_directories(clips_ / "PRIVATE" / "M4ROOT");
    std::ofstream(list_, std::ios::binary) << kEarlier;
    ProgramRun result =
        run_program({KESTRUNE_MAIN}, options("y\n" + clips_.string() + "\nc\n0\nx\n"));
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_TRUE(result.output.ends_with(
        "Working on it...\nThe folder \"" + clips_.string() +
        "\" is empty, so Kestrune made no list and an earlier list is as it was. Check that the "
        "card is mounted and that this is the folder that holds the clips, then run Kestrune "
        "again.\n"))
        << result.output;
    expect_earlier_list_or_none(true);
  }
}

// Two cards copied side by side, each with its C0001.mov, and a third in the folder itself.
TEST_F(KestruneMainWords, NamesGivenToMoreThanOneClipAreNamedWithTheirFolders) {
  clip("CARD_A/CLIP/C0001.mov");
  clip("CARD_A/CLIP/C0002.mov");
  clip("CARD_B/CLIP/C0001.mov");
  clip("C0001.mov");
  clip("CARD_B/CLIP/C0003.mov");
  ProgramRun result = run_program({KESTRUNE_MAIN}, options(clips_.string() + "\nc\n0\nx\n"));
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(has_line(
      result.output,
      "One reel name is given to more than one clip: \"C0001.mov\" in \"" + clips_.string() +
          "\", \"CARD_A/CLIP\" and \"CARD_B/CLIP\". An editing system tells sources apart by "
          "reel, so it cannot tell these clips apart; rename them so that each has a name of its "
          "own."))
      << result.output;
  EXPECT_EQ(result.output.find("C0002.mov"), std::string::npos) << result.output;
}

}  // namespace
