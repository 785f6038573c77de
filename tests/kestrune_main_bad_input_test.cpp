// kestrune_main given bad folders, files, answers and surroundings, run end to end: it says
// what went wrong in plain words, ends with status 1 where it cannot go on, and never loses a
// list or claims success for a list that lost clips.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "clip_fixture.h"
#include "read_file.h"
#include "run_program.h"

namespace fs = std::filesystem;

namespace {

// The temporary folders of one case. The methods are const although they write files, because they
// change the disk and not these paths, so a case can get its scene by const reference.
struct Scene {
  fs::path root, clips, profile, desktop, list;

  // Writes a clip below the clips folder, making subfolders as needed. The time scale of 1000
  // makes the duration count in milliseconds: 2000 is 2 s, or 50 frames at 25 fps. No value for
  // `start` leaves the timecode out of the clip altogether.
  void clip(const fs::path& relative, const std::optional<std::string>& start,
            std::uint32_t milliseconds) const {
    fs::create_directories((clips / relative).parent_path());
    write_clip(clips / relative, 1000, milliseconds, start);
  }
  // Binary mode keeps the bytes as given. Empty content still makes a file, which is how a case
  // gets an "A.mov" with nothing in it.
  void text_file(const fs::path& relative, const std::string& content) const {
    fs::create_directories((clips / relative).parent_path());
    std::ofstream(clips / relative, std::ios::binary) << content;
  }
};

// One row of the table. Its members are functions of the scene rather than plain values, because
// the table is built before SetUp has chosen the folders whose paths go into the answers and
// expected lines. `answers` and `said` are called without a check and must be set; `setup`,
// `check` and `environment` may be null.
struct BadInputCase {
  std::string name;
  // Runs before the program, with the clips folder and the Desktop already there and empty. Null
  // leaves them so.
  std::function<void(const Scene&)> setup;
  // The program's whole input, one line for each question. It ends after the last line, so leaving
  // out the later answers tests the end of input at that question. A case with an earlier list
  // must first answer the overwrite question.
  std::function<std::string(const Scene&)> answers;
  // 0 does not always mean that a list was made: a run that is left by a blank answer at the
  // folder question also ends with 0.
  int status;
  // Lines the run must print, in this order.
  std::function<std::vector<std::string>(const Scene&)> said;
  // Looks at what the expected lines cannot show, such as the list's content or words that must be
  // absent. It is not reached when one of the expected lines is missing.
  std::function<void(const Scene&, const std::string& output)> check;
  // Changes to the program's environment.
  std::function<void(const Scene&, ProgramOptions&)> environment = nullptr;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInputCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const BadInputCase& c, std::ostream* out) {
  *out << c.name;
}

// Gives each case a new scene on disk and removes it afterwards, so that no list or clip passes
// from one case to the next.
class KestruneMainBadInput : public ::testing::TestWithParam<BadInputCase> {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time apart. Neither part of the name
    // differs between the cases of one process, so these share the path and must run one after
    // another.
    scene_.root = fs::temp_directory_path() /
                  ("kestrune_bad_" + std::to_string(getpid()) + "_" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what a killed run may have left under the same name, since a leftover list would
    // bring up the overwrite question and shift the answers.
    fs::remove_all(scene_.root);
    scene_.clips = scene_.root / "clips";
    scene_.profile = scene_.root / "profile";
    scene_.desktop = scene_.profile / "Desktop";
    scene_.list = scene_.desktop / "kestrune.edl";
    fs::create_directories(scene_.clips);
    // Makes the profile folder too, as the parent of Desktop. The list itself is not made, so a
    // case without an earlier list starts at the folder question.
    fs::create_directories(scene_.desktop);
  }
  void TearDown() override { fs::remove_all(scene_.root); }

  Scene scene_;
};

// Runs one row: prepares the disk, the input and the environment, runs the program once, then
// compares its status, its lines in order and whatever else the row checks.
TEST_P(KestruneMainBadInput, SaysWhatWentWrong) {
  const BadInputCase& c = GetParam();
  if (c.setup) c.setup(scene_);
  ProgramOptions options;
  options.input = c.answers(scene_);
  // Sends the list to the scene's Desktop instead of that of the person who runs the tests.
  options.environment["USERPROFILE"] = scene_.profile.string();
  // A relative path that a shell would write to by mistake then lands in the scene, where the case
  // with command-like names looks for it.
  options.working_folder = scene_.root;
  // Comes after the settings above so that a row can override them, as the one that unsets
  // USERPROFILE does.
  if (c.environment) c.environment(scene_, options);
  ProgramRun run = run_program({KESTRUNE_MAIN}, options);
  // A wrong status does not end the test here, so the comparison of the lines still runs and tells
  // more about the failure.
  EXPECT_EQ(run.status, c.status) << run.output;
  std::size_t at = 0;
  for (const std::string& line : c.said(scene_)) {
    // The added line break demands that the text reach the end of its line, but its start is free:
    // "Working on it..." also matches where it follows the handles prompt on the same line.
    std::size_t found = run.output.find(line + "\n", at);
    // Stops the test at the first missing line, as the search for the later ones would have no
    // place to start from.
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n"
                                        << run.output;
    // Searching on from the end of the match enforces the order and makes a line that is expected
    // five times appear five times. The line break itself is left for the next search.
    at = found + line.size();
  }
  if (c.check) c.check(scene_, run.output);
}

// What a run says of an ExifTool on PATH that ends before it answers.
const std::string kExifToolEndedWithoutAnswer =
    "Kestrune cannot run ExifTool, which it looked for as exiftool on your PATH (it ended "
    "without answering). Install ExifTool with your package manager (for example \"apt install "
    "libimage-exiftool-perl\" or \"brew install exiftool\") and run Kestrune again.";

// What Perl says as an ExifTool that lost one of its modules gives up.
const std::string kCannotLocate =
    "Can't locate Image/ExifTool/QuickTime.pm in @INC (@INC contains: /opt/exiftool/lib) at "
    "/opt/exiftool/lib/Image/ExifTool.pm line 3068.";

std::string folder(const Scene& s) {
  return s.clips.string();
}

// Three clips of 2 s, with a name and start timecode each.
void three_clips(const Scene& s) {
  s.clip("A.mov", "01:00:00:00", 2000);
  s.clip("B.mov", "02:00:00:00", 2000);
  s.clip("C.mov", "03:00:00:00", 2000);
}

// Gives the event line that starts with this number and name, without its CR LF, or an empty
// string when the list has none. The number and name must have the list's own two spaces between
// them.
std::string event_of(const Scene& s, std::string_view number_and_name) {
  std::string list = read_file(s.list);
  std::size_t at = list.find(std::string(number_and_name) + " V ");
  // Cuts from the number to the next CR LF. Should there be none, the count is so large that
  // substr stops at the end of the list.
  return at == std::string::npos ? "" : list.substr(at, list.find("\r\n", at) - at);
}

const BadInputCase kCases[] = {
    {"FolderInDoubleQuotesWithSpaces",
     [](const Scene& s) { s.clip("Day 1/A.mov", "01:00:00:00", 2000); },
     [](const Scene& s) { return "\"" + (s.clips / "Day 1").string() + "\"\nc\n0\nx\n"; }, 0,
     [](const Scene&) { return std::vector<std::string>{"Your EDL is on your desktop!"}; },
     [](const Scene& s, const std::string&) {
       // The first pair of times is the clip's own, 2 s from its start timecode. The second is its
       // place in the sequence, where the first clip starts at hour 1.
       EXPECT_EQ(event_of(s, "000001  A.mov"),
                 "000001  A.mov V     C        01:00:00:00 01:00:02:00 01:00:00:00 01:00:02:00");
     }},
    {"FolderNotFoundIsAskedForAgain", three_clips,
     [](const Scene& s) {
       return (s.clips / "nowhere").string() + "\n" + folder(s) + "\nc\n0\nx\n";
     },
     0,
     [](const Scene& s) {
       // The prompt stands between the error and the success, which shows that the question came
       // again and that the second answer was used.
       return std::vector<std::string>{
           "Kestrune cannot find the folder \"" + (s.clips / "nowhere").string() +
               "\". Check the path and try again.",
           "Drag and drop folder or enter path", "Your EDL is on your desktop!"};
     },
     [](const Scene& s, const std::string&) { EXPECT_NE(event_of(s, "000003  C.mov"), ""); }},
    {"AFileIsNoFolder", three_clips,
     [](const Scene& s) { return (s.clips / "A.mov").string() + "\n\n"; }, 0,
     [](const Scene& s) {
       // The path exists, so a test for existence alone would accept it. The blank second answer
       // then leaves the program with status 0.
       return std::vector<std::string>{"Kestrune cannot find the folder \"" +
                                           (s.clips / "A.mov").string() +
                                           "\". Check the path and try again.",
                                       ">>> Enter folder path"};
     },
     nullptr},
    {"NonMediaFilesAreLeftOutAndTakeNoClipNumber",
     [](const Scene& s) {
       // B.txt sorts among the clips, so giving it a number would move C.mov to event 4. D.mov
       // lies in a subfolder, which shows that the walk goes down into folders.
       three_clips(s);
       s.text_file("B.txt", "notes from the set");
       s.text_file(".DS_Store", "");
       s.text_file("sub/A.xml", "<xml/>");
       s.clip("sub/D.mov", "04:00:00:00", 2000);
     },
     [](const Scene& s) { return folder(s) + "\nc\n0\nx\n"; }, 0,
     [](const Scene&) {
       // .DS_Store counts as having no extension, since its one dot is the first character of its
       // name.
       return std::vector<std::string>{
           "Working on it...",
           "Left out 3 files that are no clips: 1 (no extension), 1 .txt, 1 .xml.",
           "Name your sequence"};
     },
     [](const Scene& s, const std::string& output) {
       EXPECT_EQ(event_of(s, "000003  C.mov"),
                 "000003  C.mov V     C        03:00:00:00 03:00:02:00 03:00:00:00 03:00:02:00");
       EXPECT_EQ(event_of(s, "000004  D.mov"),
                 "000004  D.mov V     C        04:00:00:00 04:00:02:00 04:00:00:00 04:00:02:00");
       EXPECT_EQ(read_file(s.list).find(".txt"), std::string::npos);
       // A quotation mark after "Left out" begins a notice about a single file. Files that are no
       // clips must appear in the summed line alone.
       EXPECT_EQ(output.find("Left out \""), std::string::npos) << output;
     }},
    {"ClipsNoLongerThanBothHandlesAreLeftOut",
     [](const Scene& s) {
       s.clip("A.mov", "01:00:00:00", 2000);  // 50 frames at 25
       s.clip("B.mov", "01:00:00:00", 1000);  // 25 frames: one is left
       s.clip("C.mov", "01:00:00:00", 960);   // 24 frames: none
       s.clip("D.mov", "01:00:00:00", 400);
     },
     [](const Scene& s) { return folder(s) + "\nc\n12\nx\n"; }, 0,
     [](const Scene&) {
       return std::vector<std::string>{
           "Left out \"C.mov\": it is 24 frames long, too short for 12 frame handles at both "
           "ends.",
           "Left out \"D.mov\": it is 10 frames long, too short for 12 frame handles at both "
           "ends."};
     },
     [](const Scene& s, const std::string&) {
       // Handles of 12 frames take 24 of the 50: the source runs from frame 12 to 01:00:02:00 less
       // 12, which is 01:00:01:13. The 26 frames left are 1 s and 1 frame in the sequence.
       EXPECT_EQ(event_of(s, "000001  A.mov"),
                 "000001  A.mov V     C        01:00:00:12 01:00:01:13 01:00:00:00 01:00:01:01");
       // 25 frames less 24 leave one, the shortest event there can be. It also shows that the
       // limit is more than both handles together, since 24 frames are refused.
       EXPECT_EQ(event_of(s, "000002  B.mov"),
                 "000002  B.mov V     C        01:00:00:12 01:00:00:13 02:00:00:00 02:00:00:01");
       EXPECT_EQ(read_file(s.list).find("000003"), std::string::npos);
     }},
    {"AClipWithoutAStartTimecodeStartsAtZero",
     [](const Scene& s) {
       // One clip has no timecode and the other has one that is no time. Both start at zero but
       // with different notices, and "odd" sorts before "phone", so phone.mov is event 2.
       s.clip("phone.mov", std::nullopt, 2000);
       s.clip("odd.mov", "noon", 2000);
     },
     [](const Scene& s) { return folder(s) + "\nc\n0\nx\n"; }, 0,
     [](const Scene&) {
       return std::vector<std::string>{
           "\"odd.mov\" has a start timecode Kestrune cannot read (\"noon\"), so its event "
           "starts at 00:00:00:00.",
           "\"phone.mov\" has no start timecode, so its event starts at 00:00:00:00."};
     },
     [](const Scene& s, const std::string&) {
       EXPECT_EQ(event_of(s, "000002  phone.mov"),
                 "000002  phone.mov V     C        00:00:00:00 00:00:02:00 02:00:00:00 "
                 "02:00:02:00");
     }},
    // A card not mounted, or the wrong folder: no list, as for a folder of no clips.
    {"AFolderWithNoFilesEndsWithoutAList", [](const Scene&) {},
     [](const Scene& s) { return folder(s) + "\nc\n0\nEmpty\n"; }, 1,
     [](const Scene& s) {
       return std::vector<std::string>{
           "The folder \"" + s.clips.string() +
           "\" is empty, so Kestrune made no list and an earlier list is as it was. Check that the "
           "card is mounted and that this is the folder that holds the clips, then run Kestrune "
           "again."};
     },
     [](const Scene& s, const std::string& output) {
       // The run must stop before it asks for a name, although the input holds an answer to that
       // question.
       EXPECT_EQ(output.find("Name your sequence"), std::string::npos);
       EXPECT_TRUE(fs::is_empty(s.desktop));
     }},
    {"AFolderWithFilesButNoClipEndsWithoutAList",
     [](const Scene& s) { s.text_file("readme.txt", "no clips here"); },
     [](const Scene& s) { return folder(s) + "\nc\n0\nEmpty\n"; }, 1,
     [](const Scene& s) {
       return std::vector<std::string>{
           "Left out 1 file that is no clip: 1 .txt.",
           "The one file in \"" + s.clips.string() +
               "\" is no clip, so Kestrune made no list and an earlier list is as it was. "
               "Choose the folder that holds the clips, then run Kestrune again."};
     },
     [](const Scene& s, const std::string& output) {
       // The folder does hold a file, so the words for an empty folder would send the user looking
       // for an unmounted card.
       EXPECT_EQ(output.find("is empty, so Kestrune made no list"), std::string::npos);
       EXPECT_EQ(output.find("Name your sequence"), std::string::npos);
       EXPECT_TRUE(fs::is_empty(s.desktop));
     }},
    {"AFolderWithNoReadableClipEndsWithoutAList",
     [](const Scene& s) {
       s.text_file("readme.txt", "no clips here");
       // The name is that of a clip but there is nothing to read, so it is reported by name as
       // possibly damaged, while readme.txt is counted by its kind.
       s.text_file("A.mov", "");
     },
     [](const Scene& s) { return folder(s) + "\nc\n0\nEmpty\n"; }, 1,
     [](const Scene& s) {
       // The last line counts both files, the text file as well as the clip, because neither gave
       // an event.
       return std::vector<std::string>{
           "Left out \"A.mov\": ExifTool found no duration in it (File is empty), so it may be "
           "cut short or damaged.",
           "Left out 1 file that is no clip: 1 .txt.",
           "Kestrune could not read any of the 2 files in \"" + s.clips.string() +
               "\" as a clip, so it made no list and an earlier list is as it was. Check the "
               "files named above, then run Kestrune again."};
     },
     [](const Scene& s, const std::string& output) {
       EXPECT_EQ(output.find("is empty, so Kestrune made no list"), std::string::npos);
       EXPECT_EQ(output.find("Name your sequence"), std::string::npos);
       EXPECT_TRUE(fs::is_empty(s.desktop));
     }},
    {"HandlesThatAreNoWholeNumberAreAskedForAgain", three_clips,
     [](const Scene& s) { return folder(s) + "\nc\n\nabc\n-3\n1.5\n 2\n2\nx\n"; }, 0,
     [](const Scene&) {
       std::string again =
           "Type the number of frame handles as a whole number of frames, such as 12.";
       // Five refusals for five answers: blank, "abc", "-3", "1.5" and " 2" with its leading
       // space. The plain "2" is taken. The prompt has no line break of its own, so the next words
       // follow it on the same line.
       return std::vector<std::string>{
           "Number of frame handles: " + again,        again, again, again, again,
           "Number of frame handles: Working on it..."};
     },
     [](const Scene& s, const std::string&) {
       // Two frames off each end leave 46 of 50: from 01:00:00:02 to 01:00:01:23, and 1 s and 21
       // frames in the sequence.
       EXPECT_EQ(event_of(s, "000001  A.mov"),
                 "000001  A.mov V     C        01:00:00:02 01:00:01:23 01:00:00:00 01:00:01:21");
     }},
    {"TheTwentyFourthClipFollowsTheFirstInHourOne",
     [](const Scene& s) {
       // Numbers from 10 to 33 give 24 names of equal length, whose alphabetical order is also
       // their numeric order: C10 is clip 1, C32 is clip 23 and C33 is clip 24.
       for (int i = 10; i < 34; ++i) s.clip("C" + std::to_string(i) + ".mov", "01:00:00:00", 1000);
     },
     [](const Scene& s) { return folder(s) + "\nc\n0\nx\n"; }, 0,
     [](const Scene&) {
       return std::vector<std::string>{
           "The list has 24 clips: past the 23rd, each clip follows the clips already in its "
           "hour, so clip 24 follows clip 1 in hour 1.",
           "Name your sequence"};
     },
     [](const Scene& s, const std::string&) {
       // Five zeros stand before the number whatever its length, so clip 23 has seven digits where
       // clip 1 has six. It is the last clip with an hour to itself.
       EXPECT_EQ(event_of(s, "0000023  C32.mov"),
                 "0000023  C32.mov V     C        01:00:00:00 01:00:01:00 23:00:00:00 23:00:01:00");
       // Clip 24 goes back to hour 1 and starts where the one second of clip 1 ends, at
       // 01:00:01:00.
       EXPECT_EQ(event_of(s, "0000024  C33.mov"),
                 "0000024  C33.mov V     C        01:00:00:00 01:00:01:00 01:00:01:00 01:00:02:00");
     }},
    {"TheTwentyFifthClipFollowsTheSecondInHourTwo",
     [](const Scene& s) {
       for (int i = 10; i < 35; ++i) s.clip("C" + std::to_string(i) + ".mov", "01:00:00:00", 1000);
     },
     [](const Scene& s) { return folder(s) + "\nc\n0\nx\n"; }, 0,
     [](const Scene&) {
       return std::vector<std::string>{
           "The list has 25 clips: past the 23rd, each clip follows the clips already in its "
           "hour, so clip 24 follows clip 1 in hour 1 and clip 25 follows clip 2 in hour 2.",
           "Name your sequence"};
     },
     [](const Scene& s, const std::string&) {
       // Clip 25 goes to hour 2, after the second that clip 2 takes there. The next clip past the
       // 23rd therefore moves on by an hour instead of piling up in hour 1.
       EXPECT_EQ(event_of(s, "0000025  C34.mov"),
                 "0000025  C34.mov V     C        01:00:00:00 01:00:01:00 02:00:01:00 02:00:02:00");
     }},
    {"AClipWhoseHourALongerClipFillsStartsAfterIt",
     [](const Scene& s) {
       // 3700 s in a time scale of 1 s.
       for (std::string name : {"A.mov", "B.mov", "C.mov", "D.mov"}) {
         fs::create_directories(s.clips);
         write_clip(s.clips / name, 1, name == "B.mov" ? 60 : 3700, "00:00:00:00");
       }
     },
     [](const Scene& s) { return folder(s) + "\nc\n0\nx\n"; }, 0,
     [](const Scene&) {
       // 3700 s are 01:01:40. Clip 1 runs from hour 1 to 02:01:40 and pushes clip 2 there; clip 3
       // starts on its hour and runs to 04:01:40, which pushes clip 4. So two clips move, and the
       // first of them is named.
       return std::vector<std::string>{
           "Working on it...",
           "The list has 4 clips: clips longer than an hour fill the start of the hours after "
           "theirs, so 2 clips start after them, the first clip 2 (\"B.mov\") at 02:01:40:00.",
           "Name your sequence"};
     },
     [](const Scene& s, const std::string&) {
       EXPECT_EQ(event_of(s, "000001  A.mov"),
                 "000001  A.mov V     C        00:00:00:00 01:01:40:00 01:00:00:00 02:01:40:00");
       EXPECT_EQ(event_of(s, "000002  B.mov"),
                 "000002  B.mov V     C        00:00:00:00 00:01:00:00 02:01:40:00 02:02:40:00");
       // Clip 4 starts where clip 3 ends and lasts 01:01:40, so it ends at 05:03:20.
       EXPECT_EQ(event_of(s, "000004  D.mov"),
                 "000004  D.mov V     C        00:00:00:00 01:01:40:00 04:01:40:00 05:03:20:00");
     }},
    {"ControlCharactersInNamesAndTagsAreShownAsQuestionMarks",
     [](const Scene& s) {
       // The names hold terminal control sequences: an escape that sets the window title, one that
       // clears the screen, and the one-character form of the latter, both as UTF-8 and as a bare
       // byte.
       s.clip("\x1b]0;retitled\x07.mov", "01:00:00:00", 1000);
       s.clip(
           "\x1b[2J\xc2\x9b"
           "2J.mov",
           "01:00:00:00", 1000);
       // The literal is split because a hex escape takes in all hex digits that follow it: in one
       // piece, the 2 would become part of the escape.
       s.clip(
           "raw\x9b"
           "2J.mov",
           "01:00:00:00", 1000);
     },
     [](const Scene& s) { return folder(s) + "\nc\n0\nx\n"; }, 0,
     [](const Scene&) {
       // Each character becomes one question mark, not each byte: the two bytes C2 9B give a
       // single one. The printable rest of a sequence, such as "[2J", stays.
       return std::vector<std::string>{
           "The list cannot hold every character of \"?[2J?2J.mov\", so it has a ? for each "
           "one it cannot hold.",
           "The list cannot hold every character of \"?]0;retitled?.mov\", so it has a ? for "
           "each one it cannot hold.",
           "The list cannot hold every character of \"raw?2J.mov\", so it has a ? for each one "
           "it cannot hold.",
           "Your EDL is on your desktop!"};
     },
     [](const Scene&, const std::string& output) {
       EXPECT_EQ(output.find('\x1b'), std::string::npos);
       EXPECT_EQ(output.find('\x07'), std::string::npos);
       // Finds the bare byte and also the second byte of the UTF-8 form, so one search covers both
       // names.
       EXPECT_EQ(output.find('\x9b'), std::string::npos);
     }},
    {"NamesAreReadAsNamesAndNothingElse",
     [](const Scene& s) {
       // Names that would do something if taken for more than names: ExifTool options, one of
       // which deletes metadata, shell command substitutions, shell separators and quotes, and a
       // line break, which would split a request that is read line by line.
       for (std::string name : {"-all=.mov", "$(touch pwned).mov", "`touch pwned`.mov",
                                "a;b&c'd\".mov", "new\nline.mov", "-ver"})
         s.clip(name, "01:00:00:00", 1000);
     },
     [](const Scene& s) { return folder(s) + "\nc\n0\nx\n"; }, 0,
     [](const Scene&) {
       return std::vector<std::string>{
           "The list cannot hold every character of \"new?line.mov\", so it has a ? for each "
           "one it cannot hold.",
           "Your EDL is on your desktop!"};
     },
     [](const Scene& s, const std::string&) {
       std::string list = read_file(s.list);
       for (std::string name :
            {"$(touch pwned).mov", "-all=.mov", "-ver", "`touch pwned`.mov", "a;b&c'd\".mov"})
         EXPECT_NE(list.find("* SOURCE FILE: " + name + "\r\n"), std::string::npos) << name;
       // A line break would break the list's lines.
       // Names sort as Windows lists them, upper-cased: "$(", "-all", "-ver", "a;", "new", "`".
       EXPECT_NE(list.find("000005  new?line.mov V     C        01:00:00:00 01:00:01:00"),
                 std::string::npos);
       // A shell that ran the touch command would leave its file in the working folder, which is
       // the scene's root, or beside the clips.
       EXPECT_FALSE(fs::exists(s.root / "pwned"));
       EXPECT_FALSE(fs::exists(s.clips / "pwned"));
       // Writes the same clip anew in another folder after the run, as a reference. Equal bytes
       // show that "-all=.mov" did not act as the option that strips a file's metadata.
       Scene untouched = s;
       untouched.clips = s.root / "untouched";
       untouched.clip("-all=.mov", "01:00:00:00", 1000);
       EXPECT_EQ(read_file(s.clips / "-all=.mov"), read_file(untouched.clips / "-all=.mov"));
     }},
    {"EndOfInputAtTheOverwriteQuestionKeepsTheOldList",
     [](const Scene& s) { std::ofstream(s.list) << "an earlier list"; },
     [](const Scene&) { return std::string(); }, 1,
     [](const Scene&) {
       return std::vector<std::string>{
           "The input has ended, so Kestrune stops here without finishing the list. Run it "
           "again to make one."};
     },
     [](const Scene& s, const std::string&) { EXPECT_EQ(read_file(s.list), "an earlier list"); }},
    {"EndOfInputAtTheMenu", three_clips, [](const Scene& s) { return folder(s) + "\n"; }, 1,
     [](const Scene&) {
       return std::vector<std::string>{
           "The input has ended, so Kestrune stops here without finishing the list. Run it "
           "again to make one."};
     },
     nullptr},
    {"EndOfInputAtTheSequenceNameLeavesNoList", three_clips,
     [](const Scene& s) { return folder(s) + "\nc\n0\n"; }, 1,
     [](const Scene&) {
       return std::vector<std::string>{
           "Name your sequence",
           "The input has ended, so Kestrune stops here without finishing the list. Run it "
           "again to make one."};
     },
     [](const Scene& s, const std::string& output) {
       EXPECT_EQ(output.find("Your EDL is on your desktop!"), std::string::npos);
       // An empty Desktop also rules out a partly written list or a temporary file left there.
       EXPECT_TRUE(fs::is_empty(s.desktop));
     }},
    {"NoExifToolStopsBeforeTheListIsTouched",
     [](const Scene& s) { std::ofstream(s.list) << "an earlier list"; },
     [](const Scene& s) { return "y\n" + folder(s) + "\nc\n0\nx\n"; }, 1,
     [](const Scene&) {
       return std::vector<std::string>{
           "Kestrune cannot run ExifTool, which it looked for as exiftool on your PATH "
           "(execvp: No such file or directory). Install ExifTool with your package "
           "manager (for example \"apt install libimage-exiftool-perl\" or \"brew install "
           "exiftool\") and run Kestrune again."};
     },
     [](const Scene& s, const std::string&) { EXPECT_EQ(read_file(s.list), "an earlier list"); },
     [](const Scene& s, ProgramOptions& options) {
       // Nothing creates this folder, so the search of PATH finds no exiftool at all. The list
       // must survive even though the answers agree to overwrite it.
       options.environment["PATH"] = (s.root / "empty").string();
     }},
    {"AnExifToolThatEndsAtOnceIsNoExifTool", nullptr,
     [](const Scene& s) { return folder(s) + "\nc\n0\nx\n"; }, 1,
     [](const Scene&) { return std::vector<std::string>{kExifToolEndedWithoutAnswer}; }, nullptr,
     [](const Scene& s, ProgramOptions& options) {
       fs::create_directories(s.root / "bin");
       std::ofstream(s.root / "bin" / "exiftool") << "#!/bin/sh\nexit 1\n";
       // A newly written file has no execute permission, and without it the run would fail to
       // start the script rather than see it end.
       fs::permissions(s.root / "bin" / "exiftool", fs::perms::owner_all);
       options.environment["PATH"] = (s.root / "bin").string();
     }},
    // What it leaves running holds its output open far past the time limit: the run must not
    // wait for the output's end once ExifTool itself has ended.
    {"AnExifToolThatEndsWhileItsOutputIsHeldIsNoExifTool", nullptr,
     [](const Scene& s) { return folder(s) + "\nc\n0\nx\n"; }, 1,
     [](const Scene&) { return std::vector<std::string>{kExifToolEndedWithoutAnswer}; }, nullptr,
     [](const Scene& s, ProgramOptions& options) {
       fs::create_directories(s.root / "bin");
       // The background sleep inherits the script's output and keeps it open for 600 s after the
       // script has gone. It is called by its full path because PATH holds the scene's bin folder
       // alone.
       std::ofstream(s.root / "bin" / "exiftool") << "#!/bin/sh\n/bin/sleep 600 &\nexit 1\n";
       fs::permissions(s.root / "bin" / "exiftool", fs::perms::owner_all);
       options.environment["PATH"] = (s.root / "bin").string();
       // 90 s are far less than the 600 s of the sleep, so the output is still open when this time
       // is up.
       options.environment["KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS"] = "90000";
     }},
    // An ExifTool that answers for its version but gives up on every clip, its own words on its
    // errors, as one that lost a module of its own does: the run passes them on, and blames
    // ExifTool rather than the clips.
    {"AnExifToolThatEndsOnEveryClipAlikeLooksDamaged", three_clips,
     [](const Scene& s) { return folder(s) + "\nc\n0\nx\n"; }, 1,
     [](const Scene& s) {
       std::vector<std::string> said;
       for (const char* name : {"A.mov", "B.mov", "C.mov"})
         said.push_back("Left out \"" + std::string(name) +
                        "\": ExifTool stopped while reading it (it ended without answering, "
                        "saying \"" +
                        kCannotLocate + "\").");
       // Since the same words came for all three files, the closing message repeats them once with
       // the count and advises a new install.
       said.push_back("Kestrune could not read any of the 3 files in \"" + folder(s) +
                      "\" as a clip, so it made no list and an earlier list is as it was. ExifTool "
                      "itself looks damaged, not your files: it ended without answering on 3 "
                      "files, saying \"" +
                      kCannotLocate +
                      "\". Install ExifTool with your package manager (for example \"apt install "
                      "libimage-exiftool-perl\" or \"brew install exiftool\") and run Kestrune "
                      "again.");
       return said;
     },
     [](const Scene&, const std::string& output) {
       EXPECT_EQ(output.find("Check the files"), std::string::npos) << output;
     },
     [](const Scene& s, ProgramOptions& options) {
       fs::create_directories(s.root / "bin");
       // The script reads the whole request and chooses by its start: one that begins with -ver
       // gets a version and the closing line, and others get the error text and status 2. The text
       // stands in double quotes because it has an apostrophe; a dollar sign or backquote in it
       // would be expanded by the shell.
       std::ofstream(s.root / "bin" / "exiftool")
           << "#!/bin/sh\ncase \"$(/bin/cat)\" in\n-ver*) echo 13.59; echo '{kestrune: done}' ;;\n"
              "*) echo \"" +
                  kCannotLocate + "\" >&2; exit 2 ;;\nesac\n";
       fs::permissions(s.root / "bin" / "exiftool", fs::perms::owner_all);
       options.environment["PATH"] = (s.root / "bin").string();
     }},
    {"NoProfileFolderIsNamed", nullptr, [](const Scene&) { return std::string(); }, 1,
     [](const Scene&) {
       return std::vector<std::string>{
           "Kestrune cannot find your Desktop: neither USERPROFILE nor HOME is set. Set "
           "USERPROFILE to your home folder and run Kestrune again."};
     },
     nullptr,
     [](const Scene&, ProgramOptions& options) {
       // Both must go, since the program takes either as the home folder. This also undoes the
       // USERPROFILE that the test body has set.
       options.environment["USERPROFILE"] = std::nullopt;
       options.environment["HOME"] = std::nullopt;
     }},
    {"NoDesktopFolderIsNamed", [](const Scene& s) { fs::remove(s.desktop); },
     [](const Scene&) { return std::string(); }, 1,
     [](const Scene& s) {
       return std::vector<std::string>{"Kestrune cannot write its list: your Desktop folder, " +
                                       s.desktop.string() +
                                       ", is not there. Create that folder, then run Kestrune "
                                       "again."};
     },
     [](const Scene&, const std::string& output) {
       // The fault is known before any question is asked, so the run must report it in place of
       // the welcome and not after the user has typed answers.
       EXPECT_FALSE(output.starts_with("Welcome")) << output;
     }},
    {"AFolderWhereTheListShouldBeIsNamed", [](const Scene& s) { fs::create_directory(s.list); },
     [](const Scene&) { return std::string(); }, 1,
     [](const Scene& s) {
       return std::vector<std::string>{
           "Kestrune cannot write its list " + s.list.string() +
           ": a folder is in the way there. Kestrune never writes through, replaces or removes "
           "it: move it away or rename it, then run Kestrune again."};
     },
     [](const Scene& s, const std::string&) { EXPECT_TRUE(fs::is_directory(s.list)); }},
};

// Makes one test of each row, named after it. GoogleTest needs these names to be unique and made
// of letters, digits and underscores, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, KestruneMainBadInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
