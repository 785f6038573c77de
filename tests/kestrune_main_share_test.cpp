// kestrune_main on a share that stops answering, made at test time as a FUSE file system whose
// reads can be made never to return (tests/share/blocking_fs.py): a read it has taken holds its
// reader, which even a kill cannot end, as an sshfs share or a failing drive does. No clip's
// read holds the run, the clips that answered are listed, and a stop ends the run at once.

#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "camera_clips.h"
#include "desktop_scene.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The run's last line while the share holds one of its reads.
constexpr std::string_view kHeld =
    "The drive or share has not answered a read, so a process of Kestrune's stays "
    "until it answers or is disconnected.\n";

// Whether the process has ended whole within a few seconds: gone, or a zombie none of whose
// threads is still held in a read (a zombie's leader with such a thread beside it keeps the
// terminal from its prompt).
bool ended_whole(pid_t pid) {
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (int i = 0; i < 300; ++i) {
    std::error_code error;
    std::size_t threads = 0;
    for (fs::directory_iterator it(tasks, error), end; !error && it != end; it.increment(error))
      ++threads;
    if (error || (threads <= 1 && has_ended(pid))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class BlockingShare : public DesktopScene {
 protected:
  void SetUp() override {
    DesktopScene::SetUp();
    source_ = root_ / "source";
    control_ = root_ / "control";
    fs::create_directories(source_);
    fs::create_directories(control_);
    for (const char* name : {"clip_1.mov", "clip_2.mov", "clip_3.mov", "clip_4.mov"})
      write_clip(source_ / name, 1000, 2000, "01:00:00:00");
    // A timecode track, which Kestrune reads from the file itself after ExifTool.
    fs::copy_file(fixture_folder("tc_25.mov") / "tc_25.mov", source_ / "track.mov");
    if (!fs::exists("/dev/fuse")) GTEST_SKIP() << "/dev/fuse is missing, so no share is made";
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is missing";
    std::vector<std::string> args{"/usr/bin/python3", BLOCKING_FS, source_.string(),
                                  clips_.string(), control_.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&share_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) share_ = -1;
    for (int i = 0; i < 500 && share_ > 0 && !fs::exists(clips_ / "track.mov"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (share_ <= 0 || !fs::exists(clips_ / "track.mov"))
      GTEST_SKIP() << "the FUSE share could not be mounted (fuse3 and python3-fusepy, which "
                      "scripts/setup installs, and the right to mount are needed)";
  }

  void TearDown() override {
    // Ending the share fails the reads it holds, so that every reader it held can end.
    if (share_ > 0) {
      kill(share_, SIGKILL);
      waitpid(share_, nullptr, 0);
    }
    umount2(clips_.c_str(), MNT_DETACH);
    DesktopScene::TearDown();
  }

  // Makes the reads that `way` names (see blocking_fs.py) of these files hang.
  void hang(const std::string& way, const std::vector<std::string>& names = {}) {
    std::ofstream listed(control_ / way);
    for (const std::string& name : names) listed << name << "\n";
  }

  // The files whose reads hang now, one a line.
  std::string hanging() {
    return fs::exists(control_ / "hanging") ? read_file(control_ / "hanging") : "";
  }

  ProgramOptions limited(const std::string& answers, int limit_ms) {
    ProgramOptions o = options(answers);
    o.environment["KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS"] = std::to_string(limit_ms);
    return o;
  }

  // Runs `o`, sends it Ctrl+C once everything in `names` hangs, and checks that it ended whole
  // at once, with the held line last and nothing left on the Desktop.
  void expect_ctrl_c_ends_it_whole(ProgramOptions o, const std::vector<std::string>& names) {
    auto all_hang = [&] {
      return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
        return hanging().find(name) != std::string::npos;
      });
    };
    o.timeout = std::chrono::seconds(30);
    o.while_running = [&](int pid) {
      for (int i = 0; i < 1500 && !all_hang(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_TRUE(all_hang()) << hanging();
      kill(pid, SIGINT);
      EXPECT_TRUE(ended_whole(pid));
    };
    ProgramRun stopped = run(o);
    EXPECT_EQ(stopped.status, -1) << stopped.output;
    EXPECT_TRUE(stopped.output.ends_with(kHeld)) << stopped.output;
    EXPECT_EQ(desktop_names(), std::vector<std::string>{});
  }

  fs::path source_, control_;
  pid_t share_ = -1;
};

TEST_F(BlockingShare, AClipWhoseExifToolCannotBeEndedIsLeftOutAndTheOthersListed) {
  hang("hang", {"clip_2.mov"});
  ProgramRun result = run(limited(clips_.string() + "\nc\n0\nx\n", 2000));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(hanging().find("clip_2.mov"), std::string::npos);
  EXPECT_NE(result.output.find(
                "Left out \"clip_2.mov\": ExifTool had not answered after 2 seconds, so Kestrune "
                "ended it."),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(result.output.ends_with("Your EDL is on your desktop!\n" + std::string(kHeld)))
      << result.output;
  const std::string list = read_file(list_);
  EXPECT_NE(list.find("000001  clip_1.mov V"), std::string::npos) << list;
  EXPECT_NE(list.find("000002  clip_3.mov V"), std::string::npos) << list;
  EXPECT_NE(list.find("000004  track.mov V"), std::string::npos) << list;
}

TEST_F(BlockingShare, AClipWhoseOwnReadHangsGetsExifToolsValues) {
  // ExifTool's read passes; Kestrune's own read of the timecode track then hangs.
  hang("hang_reopen", {"track.mov"});
  ProgramRun result = run(limited(clips_.string() + "\nc\n0\nx\n", 2000));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(hanging().find("track.mov"), std::string::npos);
  EXPECT_NE(result.output.find("\"track.mov\" has a QuickTime timecode track Kestrune cannot "
                               "read (it did not answer within 2 seconds)"),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(result.output.ends_with(kHeld)) << result.output;
  const std::string list = read_file(list_);
  EXPECT_NE(list.find("000005  track.mov V     C        00:00:00:00"), std::string::npos) << list;
}

TEST_F(BlockingShare, ARedClipWhoseOwnReadHangsAndAFrameRunWhoseFirstFrameHangsAreLeftOut) {
  // ExifTool's read of the RED file passes; Kestrune's own, which counts its frames, then hangs.
  fs::copy_file(red_folder() / "A001_C001_0101AB_001.R3D", source_ / "A001_C001_0101AB_001.R3D");
  fs::create_directory(source_ / "pull");
  for (const char* frame : {"sh010_comp_v001.1001.exr", "sh010_comp_v001.1002.exr"})
    fs::copy_file(sequence_folder() / "pull" / frame, source_ / "pull" / frame);
  hang("hang_reopen", {"A001_C001_0101AB_001.R3D"});
  hang("hang", {"sh010_comp_v001.1001.exr"});
  ProgramRun result = run(limited(clips_.string() + "\nc\n0\nx\n", 2000));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(hanging().find("A001_C001_0101AB_001.R3D"), std::string::npos);
  EXPECT_NE(result.output.find("Left out \"A001_C001_0101AB_001.R3D\": Kestrune cannot count the "
                               "frames of this RED file (it did not answer within 2 seconds)"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("Left out \"pull/sh010_comp_v001.[1001-1002].exr\": ExifTool had "
                               "not answered after 2 seconds, so Kestrune ended it."),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(result.output.ends_with(kHeld)) << result.output;
  const std::string list = read_file(list_);
  EXPECT_NE(list.find("000001  clip_1.mov V"), std::string::npos) << list;
  EXPECT_NE(list.find("000005  track.mov V"), std::string::npos) << list;
}

TEST_F(BlockingShare, AShareThatStopsAnsweringIsNamedAndTheEarlierListKept) {
  hang("hang_all");
  std::ofstream(list_, std::ios::binary) << kEarlier;
  ProgramOptions o = limited("y\n" + clips_.string() + "\nc\n0\nx\n", 2000);
  // One reader at a time, so that the clips time out one after another.
  o.before_start = [] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    sched_setaffinity(0, sizeof one, &one);
  };
  ProgramRun result = run(o);
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_TRUE(result.output.ends_with(
      "The folder \"" + clips_.string() +
      "\" stopped answering: 3 clips in a row did not answer within 2 seconds, so Kestrune "
      "stopped reading it and made no list, and an earlier list is as it was. Check that the "
      "drive or the share is connected and answers, then run Kestrune again.\n" +
      std::string(kHeld)))
      << result.output;
  EXPECT_EQ(result.output.find("clip_4.mov"), std::string::npos) << result.output;
  expect_earlier_list_or_none(true);
}

TEST_F(BlockingShare, CtrlCEndsTheRunAtOnceWhateverReadsHang) {
  // Reads that would hold the run for good but for the stop: the limit is far away.
  hang("hang", {"clip_1.mov"});
  hang("hang_reopen", {"track.mov"});
  expect_ctrl_c_ends_it_whole(limited(clips_.string() + "\nc\n0\nx\n", 600000),
                              {"clip_1.mov", "track.mov"});
}

TEST_F(BlockingShare, AFolderThatDoesNotAnswerWhenItIsGivenIsNamedAndAskedAgain) {
  fs::create_directory(source_ / "day2");
  write_clip(source_ / "day2" / "late.mov", 1000, 2000, "02:00:00:00");
  hang("hang_stat", {"day2"});
  ProgramRun result = run(limited((clips_ / "day2").string() + "\n", 2000));
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(hanging().find("day2"), std::string::npos) << hanging();
  EXPECT_NE(result.output.find("The folder \"" + (clips_ / "day2").string() +
                               "\" has not answered within 2 seconds. Check that the drive or "
                               "the share is connected and answers, then try again.\nDrag and "
                               "drop folder or enter path\n"),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(result.output.ends_with(kHeld)) << result.output;
}

// A way to make the walk's look at the share hang (blocking_fs.py), and the name it hangs on.
struct HangingWalk {
  const char* way;
  const char* name;
  friend void PrintTo(const HangingWalk& walk, std::ostream* out) {
    *out << walk.way << " " << walk.name;
  }
};

class WalkOnABlockingShare : public BlockingShare,
                             public ::testing::WithParamInterface<HangingWalk> {
 protected:
  void SetUp() override {
    BlockingShare::SetUp();
    if (IsSkipped()) return;
    fs::create_directory(source_ / "day2");
    for (const char* name : {"late.mov", "later.mov"})
      write_clip(source_ / "day2" / name, 1000, 2000, "02:00:00:00");
  }
};

TEST_P(WalkOnABlockingShare, AFolderThatStopsListingIsNamedAndTheEarlierListKept) {
  hang(GetParam().way, {GetParam().name});
  std::ofstream(list_, std::ios::binary) << kEarlier;
  ProgramRun result = run(limited("y\n" + clips_.string() + "\nc\n0\nx\n", 2000));
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(hanging().find(GetParam().name), std::string::npos) << hanging();
  EXPECT_TRUE(result.output.ends_with(
      "The folder \"" + (clips_ / "day2").string() +
      "\" stopped answering: its listing did not answer within 2 seconds, so Kestrune stopped "
      "reading it and made no list, and an earlier list is as it was. Check that the drive or "
      "the share is connected and answers, then run Kestrune again.\n" +
      std::string(kHeld)))
      << result.output;
  expect_earlier_list_or_none(true);
}

TEST_P(WalkOnABlockingShare, CtrlCEndsTheRunAtOnceWhileTheWalkHangs) {
  hang(GetParam().way, {GetParam().name});
  expect_ctrl_c_ends_it_whole(limited(clips_.string() + "\nc\n0\nx\n", 600000), {GetParam().name});
}

INSTANTIATE_TEST_SUITE_P(Ways, WalkOnABlockingShare,
                         ::testing::Values(HangingWalk{"hang_list", "day2"},
                                           HangingWalk{"hang_stat", "late.mov"}),
                         [](const auto& info) { return std::string(info.param.way); });

}  // namespace
