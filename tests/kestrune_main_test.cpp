// kestrune_main run end to end: its answers piped in, a temporary profile folder as the
// Desktop's home, tiny clips for ExifTool to read.

#include <gtest/gtest.h>

#include <fstream>

#include "camera_clips.h"
#include "clip_fixture.h"
#include "dialogue_texts.h"
#include "read_file.h"
#include "run_program.h"

namespace fs = std::filesystem;

namespace {

class KestruneMain : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kestrune_e2e_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "profile" / "Desktop");
    fs::create_directories(root_ / "clips");
    clips_ = root_ / "clips";
    list_ = root_ / "profile" / "Desktop" / "kestrune.edl";
  }
  void TearDown() override { fs::remove_all(root_); }

  // A clip of `seconds` (a whole number of 1/1000 s) starting at `start`.
  void clip(const fs::path& relative, const std::optional<std::string>& start,
            std::uint32_t milliseconds) {
    fs::create_directories((clips_ / relative).parent_path());
    write_clip(clips_ / relative, 1000, milliseconds, start);
  }

  ProgramRun run(const std::string& answers) {
    ProgramOptions options;
    options.input = answers;
    options.environment["USERPROFILE"] = (root_ / "profile").string();
    return run_program({KESTRUNE_MAIN}, options);
  }

  // Lists each run's clips and checks what it said and the list, one run after another.
  void lists_camera_runs(const std::vector<CameraRun>& runs) {
    for (const CameraRun& r : runs) {
      SCOPED_TRACE(std::string("rate ") + r.rate.letter + ", " + r.clips.front().name);
      make_camera_folder(r, clips_);
      fs::remove(list_);
      ProgramRun result = run(camera_answers(r, clips_.string()));
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.output, expected_camera_output(r));
      EXPECT_EQ(read_file(list_), expected_camera_list(r));
    }
  }

  fs::path root_, clips_, list_;
};

TEST_F(KestruneMain, BuildsTheTitledListOfAFolder) {
  clip("A001C001.mov", "01:00:00:00", 10000);
  clip("A001C002.mov", "14:23:05:10", 4000);
  ProgramRun result = run(clips_.string() + "\nb\n12\nDay 1\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, std::string(kWelcome) + "Drag and drop folder or enter path\n>>> " +
                               std::string(kMenu) +
                               "Number of frame handles: Working on it...\n"
                               "Name your sequence\n>>> Your EDL is on your desktop!\n");
  EXPECT_EQ(read_file(list_),
            "\r\n"
            "TITLE:   Day 1\r\n"
            "FCM: NON-DROP FRAME\r\n"
            "\r\n"
            "000001  A001C001.mov V     C        01:00:00:12 01:00:09:12 01:00:00:00 "
            "01:00:09:00\r\n"
            "* FROM CLIP NAME: A001C001.mov\r\n"
            "* SOURCE FILE: A001C001.mov\r\n"
            "\r\n"
            "000002  A001C002.mov V     C        14:23:05:22 14:23:08:22 02:00:00:00 "
            "02:00:03:00\r\n"
            "* FROM CLIP NAME: A001C002.mov\r\n"
            "* SOURCE FILE: A001C002.mov\r\n");
}

// A clip recorded across midnight: its out point is a smaller label than its in point, which
// the run names; a clip that ends before midnight gets no word.
TEST_F(KestruneMain, NamesAnEventWhoseSourceRunsPastMidnight) {
  clip("A.mov", "23:59:50:00", 4000);
  clip("B.mov", "23:59:58:00", 4000);
  ProgramRun result = run(clips_.string() + "\nc\n1\nNight\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            std::string(kWelcome) + std::string(kFolder) + std::string(kMenu) +
                "Number of frame handles: Working on it...\n"
                "\"B.mov\" runs past midnight: its event's source out (00:00:01:24) is smaller "
                "than its source in (23:59:58:01), which some editing systems refuse. Trim the "
                "event by hand where yours does.\n"
                "Name your sequence\n>>> Your EDL is on your desktop!\n");
  EXPECT_NE(read_file(list_).find("B.mov V     C        23:59:58:01 00:00:01:24 02:00:00:00 "
                                  "02:00:03:23"),
            std::string::npos);
}

TEST_F(KestruneMain, NumbersClipsAcrossSubfoldersAtDropFrame) {
  // Nine clips in the top folder, one with spaces in its name, then two in a subfolder.
  for (int i = 1; i <= 8; ++i) clip("C00" + std::to_string(i) + ".mov", "00:00:59;28", 10010);
  clip("C009 take two.mov", "00:00:59;28", 10010);
  clip("a_sub/C010.mov", "00:00:59;28", 10010);
  clip("a_sub/C011.mov", "00:00:59;28", 10010);
  ProgramRun result = run(clips_.string() + "\nd\n15\n\n");
  EXPECT_EQ(result.status, 0);
  std::string list = read_file(list_);
  EXPECT_TRUE(list.starts_with("\r\nTITLE:   \r\nFCM: DROP FRAME\r\n\r\n000001  C001.mov V"));
  EXPECT_NE(list.find("000009  C009 take two.mov V     C        00:01:00;15 00:01:09;15 "
                      "09:00:00;00 09:00:09;00\r\n* FROM CLIP NAME: C009 take two.mov\r\n"
                      "* SOURCE FILE: C009 take two.mov\r\n"),
            std::string::npos)
      << list;
  EXPECT_NE(list.find("0000010  C010.mov V     C        00:01:00;15 00:01:09;15 10:00:00;00"),
            std::string::npos);
  EXPECT_TRUE(
      list.ends_with("0000011  C011.mov V     C        00:01:00;15 00:01:09;15 "
                     "11:00:00;00 11:00:09;00\r\n* FROM CLIP NAME: C011.mov\r\n"
                     "* SOURCE FILE: C011.mov\r\n"));
}

TEST_F(KestruneMain, ListsCameraClipsAtTheirRecordedTimecodes) {
  lists_camera_runs(camera_runs());
}

// A sound roll's length is its samples', whatever chunks lie around them and whichever ExifTool
// reads it; a label that drop frame skips is the next label shown, from every source; a timecode
// track counts at its time scale over its frame duration.
TEST_F(KestruneMain, ListsSoundRollsBySamplesAndReadsEveryLabelOneWay) {
  lists_camera_runs(sound_and_label_runs());
}

// Every start a file gives, at ten rates, listed at every letter: where the rates count alike
// the source in is the clip's own count, whatever the container; the length is the picture's.
class KestruneMainRates : public KestruneMain, public ::testing::WithParamInterface<TestRate> {};

TEST_P(KestruneMainRates, ListsEveryRateAtEveryLetter) {
  lists_camera_runs(rate_runs(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Letters, KestruneMainRates, ::testing::ValuesIn(menu_rates()),
                         [](const auto& info) { return std::string(1, info.param.letter); });

TEST_F(KestruneMain, ShowsWhichClipItReadsOnlyInATerminal) {
  clip("A.mov", "01:00:00:00", 2000);
  clip("B.mov", std::nullopt, 2000);
  clip("C.mov", "01:00:00:00", 2000);
  ProgramOptions options;
  options.input = clips_.string() + "\nb\n0\nx\n";
  options.environment["USERPROFILE"] = (root_ / "profile").string();
  ProgramRun result = run_in_terminal({KESTRUNE_MAIN}, options);
  EXPECT_EQ(result.status, 0) << result.output;
  // Each progress line is written over the one before, and erased before any other line.
  constexpr std::string_view kErase = "\r\x1b[2K";
  std::string shown = result.output;
  std::size_t at = 0;
  for (std::string expected : {std::string(kErase) + "Reading clip 1 of 3: A.mov",
                               std::string(kErase) + "Reading clip 2 of 3: B.mov",
                               std::string(kErase) + "\"B.mov\" has no start timecode",
                               std::string(kErase) + "Reading clip 3 of 3: C.mov",
                               std::string(kErase) + "Name your sequence"}) {
    std::size_t found = shown.find(expected, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << expected << "\n" << shown;
    at = found + expected.size();
  }
  EXPECT_NE(read_file(list_).find("000003  C.mov V"), std::string::npos);
}

TEST_F(KestruneMain, CountsTheFilesFoundSoFarWhileTheWalkGoesOn) {
  // On one processor the walk runs 4 files ahead of the clip being read: it has found 4 of 6
  // when the first is read, and, looking one file past a folder's clips to see where the folder
  // ends, knows that there are no more once the third is.
  for (const char* name : {"A.mov", "B.mov", "C.mov", "D.mov", "E.mov", "F.mov"})
    clip(name, "01:00:00:00", 2000);
  ProgramOptions options;
  options.input = clips_.string() + "\nb\n0\nx\n";
  options.environment["USERPROFILE"] = (root_ / "profile").string();
  options.columns = 120;
  ProgramRun result = run_in_terminal({"/usr/bin/taskset", "-c", "0", KESTRUNE_MAIN}, options);
  EXPECT_EQ(result.status, 0) << result.output;
  std::size_t at = 0;
  for (std::string expected :
       {"Reading clip 1 of 4 found so far: A.mov", "Reading clip 2 of 5 found so far: B.mov",
        "Reading clip 3 of 6: C.mov", "Reading clip 4 of 6: D.mov",
        "Reading clip 6 of 6: F.mov"}) {
    std::size_t found = result.output.find(expected, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << expected << "\n"
                                        << result.output;
    at = found + expected.size();
  }
}

TEST_F(KestruneMain, CutsTheProgressLineToTheTerminalsWidth) {
  // 27 columns hold "Reading clip 1 of 2: " and six more: six letters, or three wide
  // characters.
  clip("A_long_clip_name.mov", "01:00:00:00", 2000);
  clip("\xe6\x98\xa0\xe5\x83\x8f\xe6\x98\xa0\xe5\x83\x8f.mov", "01:00:00:00", 2000);
  ProgramOptions options;
  options.input = clips_.string() + "\nb\n0\nx\n";
  options.environment["USERPROFILE"] = (root_ / "profile").string();
  options.columns = 28;
  ProgramRun result = run_in_terminal({KESTRUNE_MAIN}, options);
  EXPECT_EQ(result.status, 0) << result.output;
  for (std::string line : {"Reading clip 1 of 2: A_long\r",
                           "Reading clip 2 of 2: \xe6\x98\xa0\xe5\x83\x8f\xe6\x98\xa0\r"}) {
    EXPECT_NE(result.output.find("\r\x1b[2K" + line), std::string::npos) << line << "\n"
                                                                         << result.output;
  }
}

TEST_F(KestruneMain, ADeclinedOverwriteLeavesTheOldListAlone) {
  for (std::string answer : {"n", "Y", "YES", ""}) {
    std::ofstream(list_, std::ios::binary) << "an earlier list";
    ProgramRun result = run(answer + "\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output,
              std::string(kWelcome) + std::string(kOverwrite) + "Exiting Kestrune...\n");
    EXPECT_EQ(read_file(list_), "an earlier list");
  }
}

TEST_F(KestruneMain, AWrongRateStartsANewPassThatAsksAboutAnEarlierListOnlyWhenThereIsOne) {
  clip("A.mov", "01:00:00:00", 2000);
  for (bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "an earlier list" : "no earlier list");
    fs::remove(list_);
    if (earlier) std::ofstream(list_, std::ios::binary) << "an earlier list";
    // Every pass asks about an earlier list; without one, none does.
    const std::string ask = earlier ? std::string(kOverwrite) + "Continuing...\n" : "";
    const std::string yes = earlier ? "yes\n" : "";
    ProgramRun result =
        run(yes + clips_.string() + "\nab\n" + yes + clips_.string() + "\nC\n0\nx\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, std::string(kWelcome) + ask +
                                 "Drag and drop folder or enter path\n>>> " + std::string(kMenu) +
                                 "Type the letter for the correct frame rate.\n" +
                                 std::string(kWelcome) + ask +
                                 "Drag and drop folder or enter path\n>>> " + std::string(kMenu) +
                                 "Number of frame handles: Working on it...\n"
                                 "Name your sequence\n>>> Your EDL is on your desktop!\n");
    EXPECT_NE(read_file(list_).find("000001  A.mov V     C        01:00:00:00 01:00:02:00 "
                                    "01:00:00:00 01:00:02:00\r\n"),
              std::string::npos);
  }
}

TEST_F(KestruneMain, AnEmptyFolderAnswerEndsWithoutAList) {
  ProgramRun result = run("\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            std::string(kWelcome) + "Drag and drop folder or enter path\n>>> Enter folder path\n");
  EXPECT_TRUE(fs::is_empty(list_.parent_path()));
}

}  // namespace
