// kestrune_main given folders and files it may not read and an ExifTool that hangs or goes
// away: no clip goes missing without a word.

#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "camera_clips.h"
#include "desktop_scene.h"

namespace fs = std::filesystem;

namespace {

using NoSilentGaps = DesktopScene;

// The fields of a process's /proc stat after its name: its state, parent, group and session.
struct ProcessStat {
  pid_t parent = 0, session = 0;
};

std::optional<ProcessStat> process_stat(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 2));
  char state;
  ProcessStat found;
  pid_t group;
  if (!(fields >> state >> found.parent >> group >> found.session)) return std::nullopt;
  return found;
}

// The processes whose parent is `parent`.
std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code error;
  for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    if (auto stat = process_stat(pid); stat && stat->parent == parent) children.push_back(pid);
  }
  return children;
}

TEST_F(NoSilentGaps, FoldersAndFilesItMayNotReadAreNamedAndCounted) {
  std::optional<std::vector<std::string>> as_user = unprivileged();
  if (!as_user) GTEST_SKIP() << "setpriv is missing, so the run cannot drop root's rights";
  clip("A.mov");
  clip("secret.mov");
  clip("locked/B.mov");
  clip("open/C.mov");
  fs::permissions(clips_ / "secret.mov", fs::perms::none);
  fs::permissions(clips_ / "locked", fs::perms::none);
  as_user->push_back(KESTRUNE_MAIN);
  ProgramRun result = run_program(*as_user, options(clips_.string() + "\nc\n0\nx\n"));
  fs::permissions(clips_ / "locked", fs::perms::owner_all);
  EXPECT_EQ(result.status, 0) << result.output;
  std::size_t at = 0;
  // The folders the walk could not read are named once it is done.
  for (const std::string& line :
       {std::string("Left out \"secret.mov\": ExifTool could not open or read it (Error opening "
                    "file)."),
        "Kestrune cannot read the folder \"" + (clips_ / "locked").string() +
            "\": Permission denied, so its clips are not in the list.",
        std::string("Left out for errors: 1 file and 1 folder that Kestrune could not read, "
                    "named above. The list lacks their clips."),
        std::string("Name your sequence")}) {
    std::size_t found = result.output.find(line + "\n", at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n"
                                        << result.output;
    at = found + line.size();
  }
  std::string list = read_file(list_);
  EXPECT_NE(list.find("000001  A.mov V"), std::string::npos) << list;
  EXPECT_NE(list.find("000002  C.mov V"), std::string::npos) << list;
}

TEST_F(NoSilentGaps, LinksToFoldersAndWhatIsNoFileAreNamedAfterTheWalk) {
  // A card whose second day's folder is a link to where the offload put it.
  clip("DAY1/A.mov");
  clip("elsewhere/B.mov");
  fs::create_directory_symlink(clips_ / "elsewhere", clips_ / "DAY1" / "DAY2");
  ASSERT_EQ(mkfifo((clips_ / "DAY1" / "pipe.mov").c_str(), 0600), 0);
  ProgramRun result = run(options(clips_.string() + "\nc\n0\nx\n"));
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Not in the list: 1 link to a folder, which Kestrune does not "
                               "follow (\"DAY1/DAY2\"), and 1 entry that is no file, such as a "
                               "FIFO or a device (\"DAY1/pipe.mov\").\nName your sequence"),
            std::string::npos)
      << result.output;
  const std::string list = read_file(list_);
  EXPECT_NE(list.find("000001  A.mov V"), std::string::npos) << list;
  EXPECT_NE(list.find("000002  B.mov V"), std::string::npos) << list;
}

TEST_F(NoSilentGaps, AClipWhoseOwnReadDoesNotAnswerInTimeGetsExifToolsValues) {
  // Its timecode track is read from the file after ExifTool; that read is held past the limit.
  // (tests/kestrune_main_share_test.cpp holds it in a read that never returns.) As root, and as
  // a user without its rights, whose reading processes are ended all the same.
  clip("A.mov");
  fs::copy_file(fixture_folder("tc_25.mov") / "tc_25.mov", clips_ / "track.mov");
  std::optional<std::vector<std::string>> as_user = unprivileged();
  if (!as_user) GTEST_SKIP() << "setpriv is missing, so the run cannot drop root's rights";
  as_user->push_back(KESTRUNE_MAIN);
  for (const std::vector<std::string>& program :
       {std::vector<std::string>{KESTRUNE_MAIN}, *as_user}) {
    SCOPED_TRACE(program.front());
    fs::remove(list_);
    ProgramOptions o = options(clips_.string() + "\nc\n0\nx\n");
    o.environment["KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS"] = "2000";
    o.environment["KESTRUNE_TEST_ONLY_FILE_READ_PAUSE_MS"] = "60000";
    ProgramRun result = run_program(program, o);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("\"track.mov\" has a QuickTime timecode track Kestrune cannot "
                                 "read (it did not answer within 2 seconds)"),
              std::string::npos)
        << result.output;
    EXPECT_TRUE(result.output.ends_with("Your EDL is on your desktop!\n")) << result.output;
    const std::string list = read_file(list_);
    EXPECT_NE(list.find("000001  A.mov V"), std::string::npos) << list;
    EXPECT_NE(list.find("000002  track.mov V     C        00:00:00:00"), std::string::npos) << list;
  }
}

// The process that starts each clip's reading process, in a session of its own, is killed while
// a clip's own file is read: that clip and those after it are timed by ExifTool's values, with
// a line, and the run goes on.
TEST_F(NoSilentGaps, AClipsReadingStoppedByAKillGetsExifToolsValues) {
  clip("A.mov");
  for (const char* name : {"track_1.mov", "track_2.mov"})
    fs::copy_file(fixture_folder("tc_25.mov") / "tc_25.mov", clips_ / name);
  ProgramOptions o = options(clips_.string() + "\nc\n0\nx\n");
  o.environment["KESTRUNE_TEST_ONLY_FILE_READ_PAUSE_MS"] = "60000";
  bool killed = false;
  o.while_running = [&](int pid) {
    for (int i = 0; i < 3000 && !killed; ++i) {
      for (pid_t child : children_of(pid)) {
        auto stat = process_stat(child);
        // The starter, once it has started a reading process.
        if (stat && stat->session == child && !children_of(child).empty()) {
          killed = kill(child, SIGKILL) == 0;
          break;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  ProgramRun result = run(o);
  ASSERT_TRUE(killed);
  EXPECT_EQ(result.status, 0) << result.output;
  for (const char* name : {"track_1.mov", "track_2.mov"})
    EXPECT_NE(result.output.find("\"" + std::string(name) +
                                 "\" has a QuickTime timecode track Kestrune cannot read "
                                 "(Kestrune's reading of it stopped)"),
              std::string::npos)
        << result.output;
  EXPECT_TRUE(result.output.ends_with("Your EDL is on your desktop!\n")) << result.output;
  const std::string list = read_file(list_);
  EXPECT_NE(list.find("000001  A.mov V"), std::string::npos) << list;
  EXPECT_NE(list.find("000003  track_2.mov V     C        00:00:00:00"), std::string::npos) << list;
}

// slow.mov stands between two good clips, so each pass shows both that it is left out and that the
// clip after it is still read.
TEST_F(NoSilentGaps, AnExifToolThatHangsOrFloodsIsEndedAndTheRunGoesOn) {
  clip("A.mov");
  clip("slow.mov");
  clip("Z.mov");
  // Long enough for the clips read beside slow.mov on a busy machine.
  const std::string timed_out = "ExifTool had not answered after 5 seconds, so Kestrune ended it.";
  struct Case {
    std::string action, why;
  } cases[] = {
      {"exec sleep 600", timed_out},
      // Printing without end, slowly within the cap or fast past it.
      {"while :; do echo x; sleep 0.01; done", timed_out},
      {"exec tr '\\0' a </dev/zero",
       "ExifTool printed more than 1 MiB about it, far more than "
       "the answer Kestrune asks for, so Kestrune ended it."},
      // Its output closed, it stays.
      {"exec >/dev/null 2>&1; exec sleep 600", timed_out},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    end_stand_ins();
    // With a list left from the pass before, the run would first ask about overwriting it, and the
    // answers below would each go to the wrong question.
    fs::remove(list_);
    // The process id is noted before the action starts. An exec keeps that id, so the id in the
    // marker is also that of the sleep or tr that takes the shell's place.
    stand_in("echo $$ >> \"$marker\"; " + c.action);
    ProgramOptions o = options(clips_.string() + "\nc\n0\nx\n", true);
    // 5000 ms is the "5 seconds" in timed_out, so the two must change together.
    o.environment["KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS"] = "5000";
    ProgramRun result = run(o);
    EXPECT_EQ(result.status, 0) << result.output;
    // Searched as one piece, so nothing may stand between the reason, the count and the next
    // question.
    EXPECT_NE(result.output.find("Left out \"slow.mov\": " + c.why +
                                 "\nLeft out for errors: 1 file that Kestrune could not read, "
                                 "named above. The list lacks their clips.\nName your "
                                 "sequence\n"),
              std::string::npos)
        << result.output;
    EXPECT_NE(read_file(list_).find("000002  Z.mov V"), std::string::npos);
    // The stand-in was ended with its process group.
    for (pid_t pid : stand_in_pids()) EXPECT_NE(kill(pid, 0), 0) << pid;
  }
}

TEST_F(NoSilentGaps, ARunThatCouldReadNoClipKeepsTheEarlierListAndFails) {
  clip("a slow.mov");
  clip("b slow.mov");
  stand_in("exec sleep 600");
  std::ofstream(list_, std::ios::binary) << kEarlier;
  ProgramOptions o = options("y\n" + clips_.string() + "\nc\n0\nx\n", true);
  o.environment["KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS"] = "1000";
  ProgramRun result = run(o);
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_TRUE(result.output.ends_with(
      "Left out for errors: 2 files that Kestrune could not read, named above. The list lacks "
      "their clips.\nKestrune could not read any of the 2 files in \"" +
      clips_.string() +
      "\" as a clip, so it made no list and an earlier list is as it was. Check the files named "
      "above, then run Kestrune again.\n"))
      << result.output;
  EXPECT_EQ(result.output.find("is empty, so Kestrune made no list"), std::string::npos);
  expect_earlier_list_or_none(true);
}

TEST_F(NoSilentGaps, AnExifToolThatGoesAwayDuringTheWalkStopsTheRun) {
  clip("A.mov");
  clip("slow.mov");
  clip("Z.mov");
  // Quarantined while it reads slow.mov: it is gone for the next clip. With one reader the
  // next clip's ExifTool starts only after that; with more, it may start before.
  stand_in("rm -f \"$0\"");
  std::ofstream(list_, std::ios::binary) << kEarlier;
  ProgramOptions o = options("y\n" + clips_.string() + "\nc\n0\nx\n", true);
  o.processors = 1;
  ProgramRun result = run(o);
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_TRUE(result.output.ends_with(
      "Kestrune cannot run ExifTool, which it looked for as exiftool on your PATH (execvp: "
      "No such file or directory). Install ExifTool with your package manager (for example "
      "\"apt install libimage-exiftool-perl\" or \"brew install exiftool\") and run Kestrune "
      "again.\n"))
      << result.output;
  expect_earlier_list_or_none(true);
}

TEST_F(NoSilentGaps, AWalkThatIsKilledMidWayIsSaidAndGivesNoShortList) {
  clip("A.mov");
  clip("day1/B.mov");
  clip("day2/C.mov");
  std::ofstream(list_, std::ios::binary) << kEarlier;
  ProgramOptions o = options("y\n" + clips_.string() + "\nc\n0\nx\n");
  // Killed as it begins to list the second folder.
  o.environment["KESTRUNE_TEST_ONLY_WALK_FAILURE"] = "2";
  ProgramRun result = run(o);
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_TRUE(result.output.ends_with(
      "Kestrune could not list the folder \"" + (clips_ / "day1").string() +
      "\": the process that lists the folders was ended by signal 9 (Killed), so Kestrune made "
      "no list, and an earlier list is as it was. Run Kestrune again.\n"))
      << result.output;
  EXPECT_EQ(result.output.find("Name your sequence"), std::string::npos) << result.output;
  expect_earlier_list_or_none(true);
}

}  // namespace
