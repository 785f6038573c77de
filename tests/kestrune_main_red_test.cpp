// kestrune_main run over a folder of RED clips: each clip one event at its own timecode and
// length, a clip spanned over several files one event, and a line for what it cannot time.

#include "camera_clips.h"
#include "card_fixture.h"
#include "desktop_scene.h"

namespace fs = std::filesystem;

namespace {

using RedClips = DesktopScene;

// Copies the RED fixtures once, then runs the program over them at two list rates. The clips stay
// the same, so a difference between the runs comes from the menu letter alone: which clips are
// moved, and to which frames.
TEST_F(RedClips, ListsEachClipOnceAtItsOwnStartAndLength) {
  // Entries are copied one by one with their folders whole, because the expected lines name
  // spanned clips by their path under clips_, such as "A001_C002_0101CD.RDC/...".
  for (const fs::directory_entry& entry : fs::directory_iterator(red_folder()))
    if (entry.path().filename() != "make_fixtures")
      fs::copy(entry.path(), clips_ / entry.path().filename(), fs::copy_options::recursive);
  // These lines hold at both rates, since none depends on the list's rate. The 5 timed clips are
  // the five events of each case, and the two "Left out" lines are the 2 files that `unread`
  // counts.
  const std::vector<std::string> notices = {
      "\"A001_C004_0101GH_001.R3D\" runs at more than 30 frames a second, where RED's timecode "
      "counts at half the clip's rate, so Kestrune reads its start timecode 10:00:00:12 at half "
      "its rate.",
      "Left out \"A001_C003_0101EF.RDC/A001_C003_0101EF_002.R3D\": it continues a RED clip whose "
      "file \"A001_C003_0101EF_001.R3D\" is missing, so Kestrune cannot tell where the clip "
      "starts. Copy the whole clip folder from the card, then run Kestrune again.",
      "Left out \"B001_C003_0202EF_001.R3D\": Kestrune cannot count the frames of this RED file "
      "(its end block does not agree with its frame index, and its parts cannot be followed past "
      "byte 466).",
      "Timed 5 clips: 5 by RED start timecodes.",
  };
  const std::string unread =
      "Left out for errors: 2 files that Kestrune could not read, named above. The list lacks "
      "their clips.";
  // A 23.976 clip keeps its frame count in a 24 list, and a 59.94 clip in a 60 list, so neither
  // has a moved line there. The hint to choose another rate is expected only at 60, where the
  // three 23.976 clips are the ones moved.
  const struct {
    char letter;
    std::vector<std::string> moved;  // the lines that name the clips moved to the list's rate
    // Moved starts go by real time. At 24, 10:00:00:12 counted at 29.97 is frame 1080012, or
    // 36036.4 seconds, which is nearest to 10:00:36:10. At 60, 04:00:00:00 at 23.976 is 14414.4
    // seconds, so 04:00:14:24. Lengths round likewise: 23 frames at 25 are 55.2 at 60, hence 55.
    std::vector<std::string> events;
  } cases[] = {
      // The 25 fps clip spanned over three files (10, 8 and 5 frames) is one event, at the
      // walk's place of its folder; at 24 it starts at the same moment, 22 frames long.
      {'b',
       {"1 clip runs at 59.94 fps non-drop, and the list at 24: \"A001_C004_0101GH_001.R3D\". Its "
        "event was moved to the frames nearest the same moments, so its source timecodes are not "
        "the clip's own.",
        "1 clip runs at 25 fps, and the list at 24: "
        "\"A001_C002_0101CD.RDC/A001_C002_0101CD_001.R3D\". Its event was moved to the frames "
        "nearest the same moments, so its source timecodes are not the clip's own."},
       {"000001  A001_C001_0101AB_001.R3D V     C        01:00:00:00 01:00:00:12 01:00:00:00 "
        "01:00:00:12",
        "000002  A001_C004_0101GH_001.R3D V     C        10:00:36:10 10:00:36:14 02:00:00:00 "
        "02:00:00:04",
        "000003  B001_C001_0202AB_001.R3D V     C        04:00:00:00 04:00:00:07 03:00:00:00 "
        "03:00:00:07",
        "000004  B001_C002_0202CD_001.R3D V     C        04:10:00:00 04:10:00:09 04:00:00:00 "
        "04:00:00:09",
        "000005  A001_C002_0101CD_001.R3D V     C        02:00:00:00 02:00:00:22 05:00:00:00 "
        "05:00:00:22"}},
      // At 59.94 listed at 60, the half-rate label's frame 12 is the clip's frame 24.
      {'h',
       {"3 clips run at 23.976 fps, and the list at 60 non-drop: \"A001_C001_0101AB_001.R3D\", "
        "\"B001_C001_0202AB_001.R3D\" and \"B001_C002_0202CD_001.R3D\". Their events were moved "
        "to the frames nearest the same moments, so their source timecodes are not the clips' "
        "own.",
        "1 clip runs at 25 fps, and the list at 60 non-drop: "
        "\"A001_C002_0101CD.RDC/A001_C002_0101CD_001.R3D\". Its event was moved to the frames "
        "nearest the same moments, so its source timecodes are not the clip's own.",
        "Most of the clips, 3 of 5, run at 23.976 fps: choosing A. 23.98 in the menu keeps their "
        "own timecodes."},
       {"000001  A001_C001_0101AB_001.R3D V     C        01:00:03:36 01:00:04:06 01:00:00:00 "
        "01:00:00:30",
        "000002  A001_C004_0101GH_001.R3D V     C        10:00:00:24 10:00:00:34 02:00:00:00 "
        "02:00:00:10",
        "000003  B001_C001_0202AB_001.R3D V     C        04:00:14:24 04:00:14:42 03:00:00:00 "
        "03:00:00:18",
        "000004  B001_C002_0202CD_001.R3D V     C        04:10:15:00 04:10:15:23 04:00:00:00 "
        "04:00:00:23",
        "000005  A001_C002_0101CD_001.R3D V     C        02:00:00:00 02:00:00:55 05:00:00:00 "
        "05:00:00:55"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    // The second pass must not find the first one's list: the answers below begin with the folder
    // and hold no reply about an earlier list.
    fs::remove(list_);
    // Zero handles keep each event at its clip's full length.
    ProgramRun result = run(options(clips_.string() + "\n" + c.letter + "\n0\nRed\n"));
    // Files left out for errors do not fail the run while other clips can be listed.
    EXPECT_EQ(result.status, 0) << result.output;
    std::vector<std::string> said = notices;
    said.insert(said.end(), c.moved.begin(), c.moved.end());
    said.push_back(unread);
    std::string difference;
    EXPECT_TRUE(says_card_notices(result.output, said, difference)) << difference << "\n"
                                                                    << result.output;
    // Comparing whole vectors also pins the order and the count, so an extra event for a left-out
    // file or a second part would show.
    EXPECT_EQ(event_lines(read_file(list_)), c.events);
  }
}

}  // namespace
