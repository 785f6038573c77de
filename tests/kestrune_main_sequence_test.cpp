// kestrune_main run over image sequences as scans, VFX pulls and RAW recorders deliver them:
// each numbered run one event, named as editing systems read a sequence, at its first frame's
// timecode or its number, with ExifTool run on its first frame only.

#include "camera_clips.h"
#include "card_fixture.h"
#include "desktop_scene.h"

namespace fs = std::filesystem;

namespace {

using ImageSequences = DesktopScene;

TEST_F(ImageSequences, ListEachRunOnceFromItsFirstFrame) {
  std::optional<std::vector<std::string>> as_user = unprivileged();
  if (!as_user) GTEST_SKIP() << "setpriv is missing, so the run cannot drop root's rights";
  for (const char* folder : {"scan", "pull", "raw", "tiff"})
    fs::copy(sequence_folder() / folder, clips_ / folder, fs::copy_options::recursive);
  // Only a run's first frame is read: the frames after it may be closed to the user.
  for (const char* frame : {"A001C004_.0086401.dpx", "A001C004_.0086404.dpx",
                            "A001C004_.0086408.dpx", "B001C001_0086402.dpx"})
    fs::permissions(clips_ / "scan" / frame, fs::perms::none);
  as_user->push_back(KESTRUNE_MAIN);
  ProgramRun result = run_program(*as_user, options(clips_.string() + "\nb\n1\nPull\n"));
  EXPECT_EQ(result.status, 0) << result.output;
  const std::vector<std::string> notices = {
      "\"scan/A001C004_.[0086407-0086409].dpx\": frames 0086405 to 0086406 are missing from its "
      "sequence, so the frames after the gap are an event of their own.",
      "Left out \"tiff/plate_[000100-000101].tif\": it is 2 frames long, too short for 1 frame "
      "handles at both ends.",
      // A single numbered frame is no sequence.
      "Left out 1 file that is no clip: 1 .exr.",
      "Timed 4 clips: 4 by their first frames' timecodes.",
      "1 clip runs at 29.97 fps drop frame, and the list at 24: "
      "\"pull/sh010_comp_v001.[1001-1004].exr\". Its event was moved to the frames nearest the "
      "same moments, so its source timecodes are not the clip's own.",
      "1 clip runs at 25 fps, and the list at 24: \"raw/A003_C002_[000000-000002].dng\". Its event "
      "was moved to the frames nearest the same moments, so its source timecodes are not the "
      "clip's own.",
      "1 image sequence has no timecode that Kestrune can read in its first frame, so its event "
      "starts at the first frame's number counted at the list's rate (frame 86400 at 24 is "
      "01:00:00:00): \"scan/B001C001_[0086400-0086402].dpx\".",
  };
  std::string difference;
  EXPECT_TRUE(says_card_notices(result.output, notices, difference)) << difference << "\n"
                                                                     << result.output;
  // The pull at 29.97 drop frame and the RAW frames at 25 start at the same moment in a 24 list;
  // the scan at 23.976 keeps its count, the frames after its gap their own timecode. Each run
  // is as long as its frames, a handle in at both ends.
  const std::vector<std::string> events = {
      "000001  sh010_comp_v001.[1001-1004].exr V     C        10:01:00:02 10:01:00:04 01:00:00:00 "
      "01:00:00:02",
      "000002  A003_C002_[000000-000002].dng V     C        02:00:00:11 02:00:00:12 02:00:00:00 "
      "02:00:00:01",
      "000003  A001C004_.[0086400-0086404].dpx V     C        01:00:00:01 01:00:00:04 03:00:00:00 "
      "03:00:00:03",
      "000004  A001C004_.[0086407-0086409].dpx V     C        01:00:00:08 01:00:00:09 04:00:00:00 "
      "04:00:00:01",
      "000005  B001C001_[0086400-0086402].dpx V     C        01:00:00:01 01:00:00:02 05:00:00:00 "
      "05:00:00:01",
  };
  EXPECT_EQ(event_lines(read_file(list_)), events);
}

}  // namespace
