// kestrune_main.exe run end to end under wine with the Windows ExifTool: its answers piped in,
// the prefix's own Desktop, tiny clips for ExifTool to read.

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <thread>

#include "camera_clips.h"
#include "card_fixture.h"
#include "clip_fixture.h"
#include "dialogue_texts.h"
#include "read_file.h"
#include "wine_prefix.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEnd =
    "Number of frame handles: Working on it...\nName your sequence\n>>> Your EDL is on your "
    "desktop!\n";
constexpr std::string_view kNoExifTool =
    "Kestrune cannot run ExifTool, which it looked for as C:\\exiftool\\exiftool.exe and as "
    "exiftool.exe on your PATH (";
constexpr std::string_view kRunInstaller =
    "). Run kestrune_install from the folder where you downloaded Kestrune, then run Kestrune "
    "again.\r\n";

// One clip's event block as the list holds it.
std::string event(int clip_num, const std::string& name, const std::string& times) {
  return "00000" + std::to_string(clip_num) + "  " + name + " V     C        " + times +
         "\r\n* FROM CLIP NAME: " + name + "\r\n* SOURCE FILE: " + name + "\r\n";
}

// The processes of the prefix under `root` whose command line names `program`.
std::vector<pid_t> running(const fs::path& root, const std::string& program) {
  const std::string prefix = "WINEPREFIX=" + (root / "prefix").string();
  std::vector<pid_t> found;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string environment = read_file(entry.path() / "environ");
    std::string command = read_file(entry.path() / "cmdline");
    std::replace(environment.begin(), environment.end(), '\0', '\n');
    if ((environment + "\n").find(prefix + "\n") == std::string::npos) continue;
    if (command.find(program) != std::string::npos) found.push_back(std::stoi(pid));
  }
  return found;
}

// Waits up to a minute until `count` copies of `program` run in the prefix; gives how many run
// then.
std::size_t wait_for_copies(const fs::path& root, const std::string& program, std::size_t count) {
  for (int i = 0; i < 600 && running(root, program).size() != count; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return running(root, program).size();
}

class WineMain : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::path(WINE_ROOT) / "work" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(work_);
    fs::create_directories(work_ / "clips");
    clips_ = work_ / "clips";
    // The Desktop is the prefix's own folder (never a link to a home folder), so it can be
    // cleared.
    ASSERT_FALSE(fs::is_symlink(prefix_.desktop()));
    for (const fs::directory_entry& entry : fs::directory_iterator(prefix_.desktop()))
      fs::remove_all(entry.path());
    list_ = prefix_.desktop() / "kestrune.edl";
  }

  // A clip of `milliseconds` starting at `start`.
  void clip(const fs::path& relative, const std::optional<std::string>& start,
            std::uint32_t milliseconds) {
    fs::create_directories((clips_ / relative).parent_path());
    write_clip(clips_ / relative, 1000, milliseconds, start);
  }

  ProgramRun run(const std::string& answers, ProgramOptions options = {}) {
    options.input = answers;
    options.timeout = std::chrono::seconds(240);
    return prefix_.run(KESTRUNE_MAIN_EXE, {}, options);
  }

  // Lists each run's clips and checks what it said and the list, one run after another.
  void lists_camera_runs(const std::vector<CameraRun>& runs) {
    for (const CameraRun& r : runs) {
      SCOPED_TRACE(std::string("rate ") + r.rate.letter + ", " + r.clips.front().name);
      make_camera_folder(r, clips_);
      fs::remove(list_);
      ProgramRun result = run(camera_answers(r, windows_path(clips_)));
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.output, with_crlf(expected_camera_output(r)));
      EXPECT_EQ(read_file(list_), expected_camera_list(r));
    }
  }

  // Puts the sleeping stand-in alone on the PATH, in a folder of its own that names it in its
  // command line, with the installed ExifTool out of the way until the test ends; gives the
  // stand-in's Windows path.
  std::string put_stand_in_in_place() {
    fs::rename(installed_exiftool(), work_ / "exiftool");
    moved_exiftool_ = true;
    const fs::path folder = work_ / "sleeping_exiftool";
    fs::create_directory(folder);
    fs::copy_file(SLEEPING_EXIFTOOL, folder / "exiftool.exe");
    return windows_path(folder / "exiftool.exe");
  }
  // Options of a run that finds the stand-in on its PATH.
  ProgramOptions with_stand_in() const {
    ProgramOptions options;
    options.environment["WINEPATH"] = windows_path(work_ / "sleeping_exiftool");
    return options;
  }
  void TearDown() override {
    if (moved_exiftool_) fs::rename(work_ / "exiftool", installed_exiftool());
  }
  fs::path installed_exiftool() const { return prefix_.drive_c() / "exiftool"; }

  WinePrefix prefix_{WINE_ROOT};
  fs::path work_, clips_, list_;
  bool moved_exiftool_ = false;
};

TEST_F(WineMain, BuildsTheTitledListOfAFolder) {
  clip("A001C001.mov", "01:00:00:00", 10000);
  clip("A001C002.mov", "14:23:05:10", 4000);
  ProgramRun result = run(windows_path(clips_) + "\nb\n12\nDay 1\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, with_crlf(std::string(kWelcome) + std::string(kFolder) +
                                     std::string(kMenu) + std::string(kEnd)));
  EXPECT_EQ(read_file(list_),
            "\r\nTITLE:   Day 1\r\nFCM: NON-DROP FRAME\r\n\r\n" +
                event(1, "A001C001.mov", "01:00:00:12 01:00:09:12 01:00:00:00 01:00:09:00") +
                "\r\n" +
                event(2, "A001C002.mov", "14:23:05:22 14:23:08:22 02:00:00:00 02:00:03:00"));
}

TEST_F(WineMain, NumbersClipsAcrossSubfoldersAtDropFrameLeavingOutOtherFiles) {
  // Windows lists names in order, whatever their case; subfolders follow their parent's files.
  clip("b_sub/deeper/C004.mov", "00:00:59;28", 10010);
  clip("b_sub/C003.mov", "00:00:59;28", 10010);
  clip("a_sub/C002 take two.mov", "00:00:59;28", 10010);
  clip("C001.mov", "00:00:59;28", 10010);
  std::ofstream(clips_ / "Notes.txt") << "not a clip\n";
  ProgramRun result = run(windows_path(clips_) + "\nd\n15\n\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            with_crlf(std::string(kWelcome) + std::string(kFolder) + std::string(kMenu) +
                      "Number of frame handles: Working on it...\n"
                      "Left out 1 file that is no clip: 1 .txt.\nName your sequence\n>>> Your "
                      "EDL is on your desktop!\n"));
  const std::string times = "00:01:00;15 00:01:09;15 0";
  EXPECT_EQ(read_file(list_), "\r\nTITLE:   \r\nFCM: DROP FRAME\r\n\r\n" +
                                  event(1, "C001.mov", times + "1:00:00;00 01:00:09;00") + "\r\n" +
                                  event(2, "C002 take two.mov", times + "2:00:00;00 02:00:09;00") +
                                  "\r\n" + event(3, "C003.mov", times + "3:00:00;00 03:00:09;00") +
                                  "\r\n" + event(4, "C004.mov", times + "4:00:00;00 04:00:09;00"));
}

TEST_F(WineMain, ListsCameraClipsAtTheirRecordedTimecodes) {
  lists_camera_runs(camera_runs());
}

// A sound roll's length is its samples', whatever chunks lie around them and whichever ExifTool
// reads it; a label that drop frame skips is the next label shown, from every source; a timecode
// track counts at its time scale over its frame duration.
TEST_F(WineMain, ListsSoundRollsBySamplesAndReadsEveryLabelOneWay) {
  lists_camera_runs(sound_and_label_runs());
}

// A whole camera card. Wine runs as root here, whom no permission stops, so the unreadable clip
// is one that another program holds open without sharing it, as a copy that is still running
// does.
TEST_F(WineMain, ListsTheClipsOfACardNamesTheDamagedOnesAndCountsTheRest) {
  make_card(clips_);
  const fs::path unreadable = clips_ / kCardUnreadable;
  fs::remove(unreadable);
  ProgramRun result;
  ProgramOptions holder;
  holder.timeout = std::chrono::seconds(600);
  holder.while_running = [&](int) {
    // cmd makes the file as it opens it for ping's output, and holds it while ping runs.
    for (int i = 0; i < 12000 && !fs::exists(unreadable); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    result = run(card_answers(windows_path(clips_)));
    // Ends ping and cmd, and with them the hold.
    prefix_.end();
  };
  prefix_.run("cmd", {"/c", "ping -n 600 127.0.0.1 > " + windows_path(unreadable)}, holder);
  EXPECT_EQ(result.status, 0) << result.output;
  std::string difference;
  EXPECT_TRUE(says_card_notices(result.output, card_notices("File not found", '\\'), difference))
      << difference << "\n"
      << result.output;
  EXPECT_EQ(read_file(list_), card_list());
}

// The rate table with the Windows ExifTool: each clip's own count where the rates count alike.
class WineMainRates : public WineMain, public ::testing::WithParamInterface<TestRate> {};

TEST_P(WineMainRates, ListsEveryRateAtEveryLetter) {
  lists_camera_runs(rate_runs(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Letters, WineMainRates, ::testing::ValuesIn(menu_rates()),
                         [](const auto& info) { return std::string(1, info.param.letter); });

TEST_F(WineMain, AsksBeforeReplacingAnEarlierList) {
  // The folder's name is in the ANSI code page, as an older editor saves an answers file.
  clip("Plan \xC3\xA9/A.mov", "01:00:00:00", 2000);
  const std::string folder = windows_path(clips_) + "\\Plan \xE9";
  struct Case {
    std::string answers;
    std::string output;
    std::string list;
  };
  const Case cases[] = {
      {"n\n", std::string(kWelcome) + std::string(kOverwrite) + "Exiting Kestrune...\n",
       "an earlier list"},
      {"y\n" + folder + "\nc\n0\nx\n",
       std::string(kWelcome) + std::string(kOverwrite) + "Continuing...\n" + std::string(kFolder) +
           std::string(kMenu) + std::string(kEnd),
       "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n\r\n" +
           event(1, "A.mov", "01:00:00:00 01:00:02:00 01:00:00:00 01:00:02:00")},
  };
  for (const Case& c : cases) {
    std::ofstream(list_, std::ios::binary) << "an earlier list";
    // What a killed run left behind, its events under their mark: every run removes it. A
    // user's file with a name like it stays.
    std::ofstream(prefix_.desktop() / "kestrune.edl.99999.kestrune-draft")
        << "* KESTRUNE DRAFT 7f3c2e91 - Kestrune removes this file when the run that made it "
           "ends\r\nhalf a list";
    std::ofstream(prefix_.desktop() / "kestrune.edl.99999.kestrune-titled") << "a titled list";
    std::ofstream(prefix_.desktop() / "kestrune.edl.123.part") << "notes";
    ProgramRun result = run(c.answers);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, with_crlf(c.output));
    EXPECT_EQ(read_file(list_), c.list);
    EXPECT_EQ(read_file(prefix_.desktop() / "kestrune.edl.123.part"), "notes");
    EXPECT_EQ(std::distance(fs::directory_iterator(prefix_.desktop()), fs::directory_iterator()), 2)
        << "only the list and the user's file are left on the Desktop";
  }
}

TEST_F(WineMain, TwoRunsPuttingTheirListsInPlaceAtOnceKeepBoth) {
  clip("A.mov", "01:00:00:00", 2000);
  std::ofstream(list_, std::ios::binary) << "an earlier list";
  // Each run pauses between its look at the list's place and its rename, long enough for the
  // other to reach the same step; the lock makes the second wait and go beside the first.
  auto placing = [&](const std::string& name) {
    ProgramOptions options;
    options.environment["KESTRUNE_TEST_ONLY_PLACING_PAUSE_MS"] = "3000";
    return run("y\n" + windows_path(clips_) + "\nc\n0\n" + name + "\n", options);
  };
  auto first = std::async(std::launch::async, placing, "First");
  ProgramRun second = placing("Second");
  ProgramRun one = first.get();
  EXPECT_EQ(one.status, 0) << one.output;
  EXPECT_EQ(second.status, 0) << second.output;
  const fs::path beside = prefix_.desktop() / "kestrune (2).edl";
  ASSERT_TRUE(fs::exists(beside)) << one.output << second.output;
  const std::string titles = read_file(list_).substr(0, 17) + read_file(beside).substr(0, 17);
  EXPECT_NE(titles.find("TITLE:   First"), std::string::npos) << titles;
  EXPECT_NE(titles.find("TITLE:   Second"), std::string::npos) << titles;
  EXPECT_EQ(std::distance(fs::directory_iterator(prefix_.desktop()), fs::directory_iterator()), 2)
      << "the two lists alone are left on the Desktop";
}

TEST_F(WineMain, AFolderInTheListsPlaceIsNamedAndKept) {
  fs::create_directories(list_ / "inside");
  ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.output.ends_with(
      ": a folder is in the way there. Kestrune never writes through, replaces or removes it: "
      "move it away or rename it, then run Kestrune again.\r\n"))
      << result.output;
  EXPECT_TRUE(fs::is_directory(list_ / "inside"));
}

TEST_F(WineMain, AnExifToolThatDoesNotAnswerInTimeIsEnded) {
  clip("A.mov", "01:00:00:00", 2000);
  ProgramOptions options;
  options.environment["KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS"] = "1";
  ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n", options);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("(it did not answer within 0 seconds)"), std::string::npos)
      << result.output;
  EXPECT_FALSE(fs::exists(list_));
}

// A clip's own read, on a thread of its own, held past the clip's limit: the clip keeps
// ExifTool's values, and the run's last line says that the read still holds a process of
// Kestrune's.
TEST_F(WineMain, AnOwnReadHeldPastItsLimitIsNamedInTheLastLine) {
  fs::copy_file(quicktime_folder() / "tc_25.mov", clips_ / "A001.mov");
  ProgramOptions options;
  // Long enough for ExifTool under wine, which reads the clip first.
  options.environment["KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS"] = "30000";
  options.environment["KESTRUNE_TEST_ONLY_FILE_READ_PAUSE_MS"] = "120000";
  ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n", options);
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.output.find("\"A001.mov\" has a QuickTime timecode track Kestrune cannot "
                               "read (it did not answer within 30 seconds)"),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(result.output.ends_with(
      "Your EDL is on your desktop!\r\nThe drive or share has not answered a read, so a process "
      "of Kestrune's stays until it answers or is disconnected.\r\n"))
      << result.output;
  EXPECT_NE(read_file(list_).find("000001  A001.mov V     C        00:00:00:00"),
            std::string::npos);
}

// The walk, on a thread of its own, held in the listing of the dropped folder past the limit:
// the run names the folder, keeps no list, and its last line says that the listing still holds
// a process of Kestrune's.
TEST_F(WineMain, AListingHeldPastTheLimitIsNamedAndTheRunEnds) {
  clip("A.mov", "01:00:00:00", 2000);
  ProgramOptions options;
  // Long enough for ExifTool under wine, whose version is asked before the walk.
  options.environment["KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS"] = "30000";
  options.environment["KESTRUNE_TEST_ONLY_WALK_HOLD"] = "1";
  ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n", options);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("The folder \"" + windows_path(clips_) +
                               "\" stopped answering: its listing did not answer within 30 "
                               "seconds"),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(result.output.ends_with(
      "\r\nThe drive or share has not answered a read, so a process of Kestrune's stays until "
      "it answers or is disconnected.\r\n"))
      << result.output;
  EXPECT_FALSE(fs::exists(list_));
}

TEST_F(WineMain, WritesNamesInTheAnsiCodePageAndSaysWhichOnesItChanged) {
  // "Rushes été", "Café crème.mov" and "東京 Ω.mov": the folder arrives as UTF-8, both clips
  // reach ExifTool whole, and the list holds Windows-1252 with '?' for what it lacks.
  const fs::path folder = clips_ / "Rushes \xC3\xA9t\xC3\xA9";
  clip("Rushes \xC3\xA9t\xC3\xA9/Caf\xC3\xA9 cr\xC3\xA8me.mov", "01:00:00:00", 2000);
  const std::string cjk = "\xE6\x9D\xB1\xE4\xBA\xAC \xCE\xA9.mov";
  clip("Rushes \xC3\xA9t\xC3\xA9/" + cjk, "01:00:00:00", 2000);
  ProgramRun result = run(windows_path(folder) + "\nc\n0\nJourn\xC3\xA9\x65 1\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            with_crlf(std::string(kWelcome) + std::string(kFolder) + std::string(kMenu) +
                      "Number of frame handles: Working on it...\n"
                      "The list cannot hold every character of \"" +
                      cjk +
                      "\", so it has a ? for each one it cannot hold.\n"
                      "Name your sequence\n>>> Your EDL is on your desktop!\n"));
  EXPECT_EQ(
      read_file(list_),
      "\r\nTITLE:   Journ\xE9\x65 1\r\nFCM: NON-DROP FRAME\r\n\r\n" +
          event(1, "Caf\xE9 cr\xE8me.mov", "01:00:00:00 01:00:02:00 01:00:00:00 01:00:02:00") +
          "\r\n" + event(2, "?? ?.mov", "01:00:00:00 01:00:02:00 02:00:00:00 02:00:02:00"));
}

TEST_F(WineMain, ReadsATimecodeTrackByItsUnicodeName) {
  // "東京 Ω/A001.mov": a name outside the ANSI code page on the way to the clip.
  const fs::path folder = clips_ / "\xE6\x9D\xB1\xE4\xBA\xAC \xCE\xA9";
  fs::create_directories(folder);
  fs::copy_file(quicktime_folder() / "tc_25.mov", folder / "A001.mov");
  ProgramRun result = run(windows_path(folder) + "\nc\n0\nx\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            with_crlf(std::string(kWelcome) + std::string(kFolder) + std::string(kMenu) +
                      "Number of frame handles: Working on it...\n"
                      "Timed 1 clip: 1 by a QuickTime timecode track.\n"
                      "Name your sequence\n>>> Your EDL is on your desktop!\n"));
  EXPECT_EQ(read_file(list_),
            "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n\r\n" +
                event(1, "A001.mov", "01:02:03:04 01:02:04:04 01:00:00:00 01:00:01:00"));
}

TEST_F(WineMain, WritesTheListWhereTheShellSaysTheDesktopIs) {
  // As Windows 11 does when OneDrive takes the Desktop over.
  const fs::path moved = work_ / "OneDrive" / "Desktop";
  fs::create_directories(moved);
  const std::string key =
      "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  ASSERT_EQ(prefix_
                .run_builtin({"reg", "add", key, "/v", "Desktop", "/t", "REG_EXPAND_SZ", "/d",
                              windows_path(moved), "/f"})
                .status,
            0);
  clip("A.mov", "01:00:00:00", 2000);
  ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n");
  prefix_.run_builtin({"reg", "add", key, "/v", "Desktop", "/t", "REG_EXPAND_SZ", "/d",
                       "%USERPROFILE%\\Desktop", "/f"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(read_file(moved / "kestrune.edl").starts_with("\r\nTITLE:   x\r\n"));
  EXPECT_FALSE(fs::exists(list_));
}

// Where ExifTool stands in each case; the installed one is moved aside and put back.
TEST_F(WineMain, FindsExifToolOnThePathOrSaysHowToInstallIt) {
  const fs::path installed = prefix_.drive_c() / "exiftool";
  const fs::path kept = work_ / "exiftool";
  fs::rename(installed, kept);
  clip("A.mov", "01:00:00:00", 2000);
  // What C:\exiftool holds: nothing, exiftool.exe without exiftool_files, or the package with
  // an empty perl530.dll beside its runtime, as an older package's cut copy leaves it (which
  // exiftool.exe loads first, and fails).
  enum class Installed { nothing, exe_alone, older_perl_beside };
  struct Case {
    const char* what;
    Installed installed;
    std::string path;  // what wine puts in front of the Windows PATH
    bool runs;         // ExifTool is found and runs
  };
  const Case cases[] = {
      {"absent", Installed::nothing, "", false},
      {"exe alone", Installed::exe_alone, "", false},
      {"older Perl runtime beside", Installed::older_perl_beside, "", false},
      {"on PATH", Installed::nothing, windows_path(kept), true},
      // "." names the working folder, which holds the package: it must not be run from there.
      {"in the working folder, with . on PATH", Installed::nothing, ".", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(installed);
    if (c.installed == Installed::exe_alone) {
      fs::create_directory(installed);
      fs::copy_file(kept / "exiftool.exe", installed / "exiftool.exe");
    }
    if (c.installed == Installed::older_perl_beside) {
      fs::copy(kept, installed, fs::copy_options::recursive);
      std::ofstream(installed / "exiftool_files" / "perl530.dll").close();
    }
    fs::remove(list_);
    ProgramOptions options;
    // wine puts WINEPATH in front of the Windows PATH.
    if (!c.path.empty()) options.environment["WINEPATH"] = c.path;
    options.working_folder = kept;
    ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n", options);
    if (c.runs) {
      EXPECT_EQ(result.status, 0);
      EXPECT_TRUE(read_file(list_).ends_with(
          event(1, "A.mov", "01:00:00:00 01:00:02:00 01:00:00:00 01:00:02:00")));
    } else {
      EXPECT_EQ(result.status, 1);
      const std::string start = with_crlf(kWelcome) + std::string(kNoExifTool);
      EXPECT_TRUE(result.output.starts_with(start)) << result.output;
      EXPECT_TRUE(result.output.ends_with(kRunInstaller)) << result.output;
      EXPECT_FALSE(fs::exists(list_));
    }
  }
  fs::remove_all(installed);
  fs::rename(kept, installed);
}

// Past 260 characters the C runtime cannot list a folder, and Windows cuts the space or the dot
// that ends a name unless the path is in its extended-length form: each clip must be read as
// itself, however the folder is named.
TEST_F(WineMain, ReadsEveryNameNtfsHoldsAsItself) {
  clip("trail.mov", "10:00:00:00", 2000);
  clip("trail.mov ", "11:00:00:00", 2000);
  clip("dot.mov.", "12:00:00:00", 2000);
  std::string deep;
  for (int level = 1; level <= 6; ++level) {
    deep += "folder_0" + std::to_string(level) + "_" + std::string(41, 'x') + "/";
    clip(deep + "clip_" + std::to_string(level) + ".mov", "0" + std::to_string(level) + ":00:00:00",
         2000);
  }
  ASSERT_GT(windows_path(clips_ / deep).size(), 300u);
  // What the working folder holds must never be taken for the clips.
  const fs::path download = work_ / "download";
  fs::create_directories(download);
  std::ofstream(download / "README.txt") << "not a clip\n";
  std::string expected = "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n";
  const auto add = [&](int clip_num, const std::string& name, int hour) {
    const std::string source = (hour < 10 ? "0" : "") + std::to_string(hour);
    const std::string record = "0" + std::to_string(clip_num);
    expected += "\r\n" + event(clip_num, name,
                               source + ":00:00:00 " + source + ":00:02:00 " + record +
                                   ":00:00:00 " + record + ":00:02:00");
  };
  add(1, "dot.mov.", 12);
  add(2, "trail.mov", 10);
  add(3, "trail.mov ", 11);
  for (int level = 1; level <= 6; ++level)
    add(3 + level, "clip_" + std::to_string(level) + ".mov", level);
  const std::string folder = windows_path(clips_);
  // A long answer too: the way back up from the deepest clip.
  const std::string up = windows_path(clips_ / deep / "clip_6.mov") + R"(\..\..\..\..\..\..\..)";
  for (const std::string& answer : {folder, R"(\\?\)" + folder, R"(\\.\)" + folder, up}) {
    SCOPED_TRACE(answer);
    fs::remove(list_);
    ProgramOptions options;
    options.working_folder = download;
    ProgramRun result = run(answer + "\nc\n0\nx\n", options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, with_crlf(std::string(kWelcome) + std::string(kFolder) +
                                       std::string(kMenu) + std::string(kEnd)));
    EXPECT_EQ(read_file(list_), expected);
  }
}

// In a terminal, as a person stops it: Ctrl+C at the question about the earlier list, when the
// run's own files already stand beside it.
TEST_F(WineMain, CtrlCLeavesTheDesktopAsItWas) {
  std::ofstream(list_, std::ios::binary) << "an earlier list";
  ProgramOptions options;
  options.input = "\x03";
  options.type_after = "Do you want to continue? y/n";
  options.timeout = std::chrono::seconds(120);
  ProgramRun result = prefix_.run_in_terminal({KESTRUNE_MAIN_EXE}, options);
  EXPECT_NE(result.output.find("Do you want to continue?"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Continuing"), std::string::npos) << result.output;
  EXPECT_EQ(read_file(list_), "an earlier list");
  EXPECT_EQ(std::distance(fs::directory_iterator(prefix_.desktop()), fs::directory_iterator()), 1)
      << "only the earlier list is left on the Desktop";
}

// A Desktop that the shell names but that is not there (the profile's own one removed, or a
// OneDrive Desktop once OneDrive is unlinked) ends the run before its questions, naming that
// folder: the list never goes to another folder under the words "on your desktop".
TEST_F(WineMain, ADesktopThatIsNotThereIsNamedBeforeTheQuestions) {
  const std::string key =
      "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  const auto set_desktop = [&](const std::string& folder) {
    return prefix_
        .run_builtin(
            {"reg", "add", key, "/v", "Desktop", "/t", "REG_EXPAND_SZ", "/d", folder, "/f"})
        .status;
  };
  const fs::path unlinked = work_ / "OneDrive" / "Desktop";
  const std::string profile_desktop =
      "C:\\users\\" + prefix_.desktop().parent_path().filename().string() + "\\Desktop";
  struct Case {
    const char* what;
    std::string shell_desktop;  // as the registry names it
    std::string shown;          // as the run names it
  } cases[] = {
      {"the profile's own Desktop removed", "%USERPROFILE%\\Desktop", profile_desktop},
      {"a OneDrive Desktop unlinked", windows_path(unlinked), windows_path(unlinked)},
  };
  clip("A.mov", "01:00:00:00", 2000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(set_desktop(c.shell_desktop), 0);
    const bool own = c.shown == profile_desktop;
    if (own) fs::remove_all(prefix_.desktop());
    ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n");
    if (own) fs::create_directory(prefix_.desktop());
    set_desktop("%USERPROFILE%\\Desktop");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output,
              "Kestrune cannot write its list: your Desktop folder, " + c.shown +
                  ", is not there. If OneDrive kept your Desktop, start OneDrive and let it bring "
                  "the folder back; or, in File Explorer, right-click Desktop, choose Properties "
                  "and, on the Location tab, Restore Default. Then run Kestrune again.\r\n");
    EXPECT_TRUE(fs::is_empty(prefix_.desktop()));
    EXPECT_FALSE(fs::exists(unlinked));
  }
}

// Wine gives its folder links no tag that Windows would give a junction, but marks them as
// reparse points, as a junction is marked.
TEST_F(WineMain, FollowsNoLinkToAFolder) {
  clip("A.mov", "01:00:00:00", 2000);
  clip("elsewhere/B.mov", "01:00:00:00", 2000);
  fs::create_directory_symlink("..", clips_ / "elsewhere" / "back to the top");
  fs::create_directory_symlink(clips_ / "elsewhere", clips_ / "link to elsewhere");
  ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(read_file(list_),
            "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n\r\n" +
                event(1, "A.mov", "01:00:00:00 01:00:02:00 01:00:00:00 01:00:02:00") + "\r\n" +
                event(2, "B.mov", "01:00:00:00 01:00:02:00 02:00:00:00 02:00:02:00"));
}

// In a terminal wine gives the program a console of its own, as a double-click does; started by
// cmd, the console is cmd's too. Pipes, which the other tests use, never wait.
TEST_F(WineMain, AnErrorWaitsForEnterOnlyInAConsoleOfItsOwn) {
  const fs::path installed = prefix_.drive_c() / "exiftool";
  const fs::path kept = work_ / "exiftool";
  fs::rename(installed, kept);
  constexpr std::string_view kPress = "Press Enter to close.";

  ProgramOptions own;
  own.input = "typed\r";
  own.type_after = kPress;
  own.timeout = std::chrono::seconds(120);
  ProgramRun result = prefix_.run_in_terminal({KESTRUNE_MAIN_EXE}, own);
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find("Kestrune cannot run ExifTool"), std::string::npos) << result.output;
  // The console echoes what is typed only while the program reads it.
  const std::size_t press = result.output.find(kPress);
  EXPECT_NE(press, std::string::npos) << result.output;
  EXPECT_NE(result.output.find("typed", press), std::string::npos) << result.output;

  ProgramOptions from_cmd;
  from_cmd.timeout = std::chrono::seconds(120);
  result = prefix_.run_in_terminal({"cmd", "/c", windows_path(KESTRUNE_MAIN_EXE)}, from_cmd);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("Kestrune cannot run ExifTool"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find(kPress), std::string::npos) << result.output;
  fs::rename(kept, installed);
}

// A power cut or a crash of Windows leaves the lock file behind, its delete-on-close never
// done; a run killed outright may too. Only a file that a running run holds is a lock: a left
// one costs neither the list nor a wait.
TEST_F(WineMain, ALockFileThatNoRunHoldsIsTaken) {
  clip("A.mov", "01:00:00:00", 2000);
  const fs::path lock = prefix_.desktop() / "kestrune.edl.kestrune-lock";
  const std::string expected = "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n\r\n" +
                               event(1, "A.mov", "01:00:00:00 01:00:02:00 01:00:00:00 01:00:02:00");

  std::ofstream(lock).close();
  ProgramRun after_power_cut = run(windows_path(clips_) + "\nc\n0\nx\n");
  EXPECT_EQ(after_power_cut.status, 0) << after_power_cut.output;
  EXPECT_EQ(after_power_cut.output, with_crlf(std::string(kWelcome) + std::string(kFolder) +
                                              std::string(kMenu) + std::string(kEnd)));
  EXPECT_EQ(read_file(list_), expected);
  EXPECT_FALSE(fs::exists(lock));

  // A run killed with SIGKILL while it holds the lock, in the middle of putting its list in place.
  fs::remove(list_);
  ProgramOptions holding;
  holding.environment["KESTRUNE_TEST_ONLY_PLACING_PAUSE_MS"] = "120000";
  holding.while_running = [&](int pid) {
    for (int waited = 0; !fs::exists(lock) && waited < 2400; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, SIGKILL);
  };
  ProgramRun killed = run(windows_path(clips_) + "\nc\n0\nkilled\n", holding);
  EXPECT_NE(killed.status, 0);
  EXPECT_FALSE(fs::exists(list_));
  // Whatever the kill left, the lock file included, the next run is not held up by it.
  ProgramRun next = run(windows_path(clips_) + "\nc\n0\nx\n");
  EXPECT_EQ(next.status, 0) << next.output;
  EXPECT_EQ(next.output, with_crlf(std::string(kWelcome) + std::string(kFolder) +
                                   std::string(kMenu) + std::string(kEnd)));
  EXPECT_EQ(read_file(list_), expected);
  EXPECT_FALSE(fs::exists(lock));
}

// Windows' own call for a full path cuts the dots and spaces that end a name and turns "CON"
// into the console device: the answer must name the folder as typed, as a drop types it.
TEST_F(WineMain, TakesTheFolderAnswerAsTyped) {
  clip("Roll/A.mov", "01:00:00:00", 2000);
  clip("Roll./B.mov", "02:00:00:00", 2000);
  clip("Roll3 /C.mov", "03:00:00:00", 2000);
  clip("CON/D.mov", "04:00:00:00", 2000);
  clip("aux/E.mov", "05:00:00:00", 2000);
  struct Case {
    std::string answer;
    std::string name;
    std::string times;
  };
  const Case cases[] = {
      {windows_path(clips_ / "Roll."), "B.mov", "02:00:00:00 02:00:02:00"},
      {windows_path(clips_ / "Roll"), "A.mov", "01:00:00:00 01:00:02:00"},
      {windows_path(clips_ / "Roll3 "), "C.mov", "03:00:00:00 03:00:02:00"},
      {windows_path(clips_ / "CON"), "D.mov", "04:00:00:00 04:00:02:00"},
      // Relative to the working folder, with a ".." on the way.
      {"Roll3\\..\\aux", "E.mov", "05:00:00:00 05:00:02:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    fs::remove(list_);
    ProgramOptions options;
    options.working_folder = clips_;
    ProgramRun result = run(c.answer + "\nc\n0\nx\n", options);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, with_crlf(std::string(kWelcome) + std::string(kFolder) +
                                       std::string(kMenu) + std::string(kEnd)));
    EXPECT_EQ(read_file(list_), "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n\r\n" +
                                    event(1, c.name, c.times + " 01:00:00:00 01:00:02:00"));
  }
}

// An emoji is one character, two UTF-16 units: one '?', as the notice says.
TEST_F(WineMain, GivesOneQuestionMarkForEachCharacterTheListCannotHold) {
  const std::string name = "Take \xF0\x9F\x98\x80 \xE6\x9D\xB1.mov";
  clip(name, "01:00:00:00", 2000);
  ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("The list cannot hold every character of \"" + name +
                               "\", so it has a ? for each one it cannot hold."),
            std::string::npos)
      << result.output;
  EXPECT_EQ(read_file(list_),
            "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n\r\n" +
                event(1, "Take ? ?.mov", "01:00:00:00 01:00:02:00 01:00:00:00 01:00:02:00"));
}

// A file that is not the run's own, at the names the run would give its draft (its process
// number, which a test gives here), is left alone, and the run takes the next names.
TEST_F(WineMain, ADraftNameThatIsTakenGivesWayToTheNext) {
  clip("A.mov", "01:00:00:00", 2000);
  const fs::path stray = prefix_.desktop() / "kestrune.edl.4242.kestrune-draft";
  const fs::path stray_titled = prefix_.desktop() / "kestrune.edl.4242-2.kestrune-titled";
  std::ofstream(stray) << "notes";
  std::ofstream(stray_titled) << "someone's";
  ProgramOptions options;
  options.environment["KESTRUNE_TEST_ONLY_PROCESS_NUMBER"] = "4242";
  ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n", options);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, with_crlf(std::string(kWelcome) + std::string(kFolder) +
                                     std::string(kMenu) + std::string(kEnd)));
  EXPECT_TRUE(read_file(list_).ends_with(
      event(1, "A.mov", "01:00:00:00 01:00:02:00 01:00:00:00 01:00:02:00")));
  EXPECT_EQ(read_file(stray), "notes");
  EXPECT_EQ(read_file(stray_titled), "someone's");
  EXPECT_EQ(std::distance(fs::directory_iterator(prefix_.desktop()), fs::directory_iterator()), 3)
      << "the list and the two files that were there";
}

// A power cut leaves a run's files at their names with their sizes but not their bytes: a draft
// of zeros or of nothing, and its titled twin empty. The next run removes them; a file of the
// user's that only looks alike (another name, or bytes without the draft's mark) stays.
TEST_F(WineMain, WhatAPowerCutLeftBesideTheListIsRemoved) {
  clip("A.mov", "01:00:00:00", 2000);
  const fs::path desktop = prefix_.desktop();
  const std::string zeros(4096, '\0');
  const std::vector<std::pair<fs::path, std::string>> left = {
      {desktop / "kestrune.edl.777.kestrune-draft", zeros},
      {desktop / "kestrune.edl.777.kestrune-titled", ""},
      {desktop / "kestrune.edl.778.kestrune-draft", ""},
  };
  const std::vector<std::pair<fs::path, std::string>> users = {
      {desktop / "kestrune.edl.777.part", zeros},
      {desktop / "kestrune.edl.779.kestrune-draft", "notes"},
  };
  for (const auto& [path, bytes] : left) std::ofstream(path, std::ios::binary) << bytes;
  for (const auto& [path, bytes] : users) std::ofstream(path, std::ios::binary) << bytes;
  ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, with_crlf(std::string(kWelcome) + std::string(kFolder) +
                                     std::string(kMenu) + std::string(kEnd)));
  EXPECT_TRUE(read_file(list_).ends_with(
      event(1, "A.mov", "01:00:00:00 01:00:02:00 01:00:00:00 01:00:02:00")));
  for (const auto& [path, bytes] : left) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& [path, bytes] : users) EXPECT_EQ(read_file(path), bytes) << path;
  EXPECT_EQ(std::distance(fs::directory_iterator(desktop), fs::directory_iterator()), 3)
      << "the list and the user's two files";
}

// An ExifTool whose download lost a module of its own (an antivirus took QuickTime.pm) answers
// for its version but gives up on every QuickTime clip: its own words reach the user, and the run
// blames ExifTool, not the clips. A sound file, which needs no such module, is still listed.
TEST_F(WineMain, AnExifToolThatLostAModuleIsNamedRatherThanTheClips) {
  const fs::path module = prefix_.drive_c() / "exiftool" / "exiftool_files" / "lib" / "Image" /
                          "ExifTool" / "QuickTime.pm";
  const fs::path kept = work_ / "QuickTime.pm";
  fs::rename(module, kept);
  clip("A.mov", "01:00:00:00", 2000);
  clip("B.mov", "02:00:00:00", 2000);
  constexpr std::string_view kSaid =
      "(it ended without answering, saying \"Can't locate Image/ExifTool/QuickTime.pm in @INC";
  constexpr std::string_view kDamaged =
      "ExifTool itself looks damaged, not your files: it ended without answering on 2 files, "
      "saying \"Can't locate Image/ExifTool/QuickTime.pm in @INC";
  constexpr std::string_view kRemedy =
      "\". Run kestrune_install from the folder where you downloaded Kestrune, then run Kestrune "
      "again.\r\n";
  ProgramRun none_read = run(windows_path(clips_) + "\nc\n0\nx\n");
  const bool listed_none = fs::exists(list_);
  fs::copy_file(quicktime_folder() / "bwf.wav", clips_ / "C.wav");
  ProgramRun sound_read = run(windows_path(clips_) + "\nc\n0\nx\n");
  fs::rename(kept, module);

  EXPECT_EQ(none_read.status, 1);
  for (const std::string name : {"A.mov", "B.mov"})
    EXPECT_NE(none_read.output.find("Left out \"" + name +
                                    "\": ExifTool stopped while reading it " + std::string(kSaid)),
              std::string::npos)
        << none_read.output;
  EXPECT_NE(none_read.output.find("Kestrune could not read any of the 2 files in \"" +
                                  windows_path(clips_) +
                                  "\" as a clip, so it made no list and an earlier list is as it "
                                  "was. " +
                                  std::string(kDamaged)),
            std::string::npos)
      << none_read.output;
  EXPECT_TRUE(none_read.output.ends_with(kRemedy)) << none_read.output;
  EXPECT_EQ(none_read.output.find("Check the files"), std::string::npos) << none_read.output;
  EXPECT_FALSE(listed_none);

  EXPECT_EQ(sound_read.status, 0) << sound_read.output;
  const std::size_t damaged = sound_read.output.find(kDamaged);
  EXPECT_NE(damaged, std::string::npos) << sound_read.output;
  EXPECT_NE(sound_read.output.find(kRemedy, damaged), std::string::npos) << sound_read.output;
  EXPECT_NE(read_file(list_).find("C.wav"), std::string::npos);
}

// A name written on a Mac spells "é" as "e" and a combining accent; composed, the code page
// holds it, and the list shows the name as the user sees it.
TEST_F(WineMain, ComposesANameWrittenOnAMac) {
  clip("Cafe\xCC\x81.mov", "01:00:00:00", 2000);
  ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, with_crlf(std::string(kWelcome) + std::string(kFolder) +
                                     std::string(kMenu) + std::string(kEnd)));
  EXPECT_EQ(read_file(list_),
            "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n\r\n" +
                event(1, "Caf\xE9.mov", "01:00:00:00 01:00:02:00 01:00:00:00 01:00:02:00"));
}

// Windows now and then fails one start of many ("CreateProcessW: Internal error"): the clip's
// ExifTool is started again, and the run goes on.
TEST_F(WineMain, OneFailedStartOfExifToolIsTriedAgain) {
  clip("A.mov", "01:00:00:00", 2000);
  clip("B.mov", "02:00:00:00", 2000);
  ProgramOptions options;
  // The first start is the check before the walk; the second reads the first clip.
  options.environment["KESTRUNE_TEST_ONLY_FAILED_START"] = "2";
  ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n", options);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, with_crlf(std::string(kWelcome) + std::string(kFolder) +
                                     std::string(kMenu) + std::string(kEnd)));
  EXPECT_EQ(read_file(list_),
            "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n\r\n" +
                event(1, "A.mov", "01:00:00:00 01:00:02:00 01:00:00:00 01:00:02:00") + "\r\n" +
                event(2, "B.mov", "02:00:00:00 02:00:02:00 02:00:00:00 02:00:02:00"));
}

// Double-clicked, the window closes as the run ends: when the run said more than the dialogue,
// it waits for Enter so that those words can be read. Started by cmd, it ends at once.
TEST_F(WineMain, LastWordsStayOnScreenInAConsoleOfItsOwn) {
  clip("Take \xF0\x9F\x98\x80.mov", "01:00:00:00", 2000);
  constexpr std::string_view kPress = "Press Enter to close.";
  const std::string answers = windows_path(clips_) + "\rc\r0\rx\r";

  ProgramOptions own;
  own.input = answers;
  own.type_after = "Drag and drop folder or enter path";
  own.then_type = {{std::string(kPress), "typed\r"}};
  own.timeout = std::chrono::seconds(120);
  ProgramRun result = prefix_.run_in_terminal({KESTRUNE_MAIN_EXE}, own);
  EXPECT_EQ(result.status, 0) << result.output;
  const std::size_t done = result.output.find("Your EDL is on your desktop!");
  ASSERT_NE(done, std::string::npos) << result.output;
  const std::size_t press = result.output.find(kPress, done);
  EXPECT_NE(press, std::string::npos) << result.output;
  // The console echoes what is typed only while the program reads it.
  EXPECT_NE(result.output.find("typed", press), std::string::npos) << result.output;
  EXPECT_TRUE(fs::exists(list_));

  fs::remove(list_);
  ProgramOptions from_cmd;
  from_cmd.input = answers;
  from_cmd.type_after = "Drag and drop folder or enter path";
  from_cmd.timeout = std::chrono::seconds(120);
  result = prefix_.run_in_terminal({"cmd", "/c", windows_path(KESTRUNE_MAIN_EXE)}, from_cmd);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Your EDL is on your desktop!"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find(kPress), std::string::npos) << result.output;
}

// Every ExifTool that a run reads clips with ends with the run when Ctrl+C stops it in its
// console.
TEST_F(WineMain, CtrlCEndsEveryExifToolOfTheWalk) {
  const std::string stand_in = put_stand_in_in_place();
  for (const char* name : {"A.mov", "B.mov", "C.mov"}) clip(name, "01:00:00:00", 2000);

  ProgramOptions stopped = with_stand_in();
  stopped.input = windows_path(clips_) + "\rc\r0\rx\r";
  stopped.type_after = "Drag and drop folder or enter path";
  // Once two copies sleep side by side, one a processor: on two processors, the third clip's
  // waits for one of them.
  stopped.processors = 2;
  stopped.then_type = {{"stand-in sleeping", "\x03"}};
  stopped.timeout = std::chrono::seconds(120);
  const fs::path marks = work_ / "marks";
  fs::create_directory(marks);
  stopped.environment["KESTRUNE_TEST_STAND_IN_MARKS"] = windows_path(marks);
  ProgramRun result = prefix_.run_in_terminal({KESTRUNE_MAIN_EXE}, stopped);
  EXPECT_NE(result.output.find("stand-in sleeping"), std::string::npos) << result.output;
  EXPECT_EQ(std::distance(fs::directory_iterator(marks), fs::directory_iterator()), 2);
  EXPECT_EQ(wait_for_copies(WINE_ROOT, stand_in, 0), 0u);
  EXPECT_FALSE(fs::exists(list_));
}

// A run stopped while it is starting the walk's ExifTool, before the run's own stop has been
// told of that child: killed outright, or by Ctrl+C in its console, it leaves no ExifTool
// running, as the child was born inside the job that ends with the run.
TEST_F(WineMain, AStopWhileExifToolStartsLeavesNoExifTool) {
  const std::string stand_in = put_stand_in_in_place();
  clip("A.mov", "01:00:00:00", 2000);
  const fs::path starts = work_ / "starts";
  const auto started = [&] {
    return std::distance(fs::directory_iterator(starts), fs::directory_iterator());
  };
  ProgramOptions held = with_stand_in();
  // The first start is the check before the dialogue; the second reads the clip.
  held.environment["KESTRUNE_TEST_ONLY_HELD_START"] = "2";
  held.environment["KESTRUNE_TEST_STAND_IN_STARTS"] = windows_path(starts);

  fs::create_directory(starts);
  ProgramOptions killed = held;
  killed.while_running = [&](int pid) {
    for (int i = 0; i < 600 && started() < 2; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(pid, SIGKILL);
  };
  ProgramRun result = run(windows_path(clips_) + "\nc\n0\nx\n", killed);
  EXPECT_NE(result.status, 0);
  EXPECT_EQ(started(), 2);
  EXPECT_EQ(wait_for_copies(WINE_ROOT, stand_in, 0), 0u);

  fs::remove_all(starts);
  fs::create_directory(starts);
  ProgramOptions stopped = held;
  stopped.input = windows_path(clips_) + "\rc\r0\rx\r";
  stopped.type_after = "Drag and drop folder or enter path";
  stopped.then_type = {{"stand-in started 2", "\x03"}};
  stopped.timeout = std::chrono::seconds(120);
  result = prefix_.run_in_terminal({KESTRUNE_MAIN_EXE}, stopped);
  EXPECT_NE(result.output.find("stand-in started 2"), std::string::npos) << result.output;
  EXPECT_EQ(wait_for_copies(WINE_ROOT, stand_in, 0), 0u);
  EXPECT_FALSE(fs::exists(list_));
}

}  // namespace
