// kestrune_main beside other runs and other files on the same Desktop: two runs that put their
// lists in place at the same moment, a draft whose lock another program holds, and the Desktop
// walked as the folder of clips. The pauses that make each meeting certain are test-only.

#include <fcntl.h>
#include <sys/file.h>

#include <future>

#include "desktop_scene.h"

namespace fs = std::filesystem;

namespace {

using Together = DesktopScene;

constexpr std::string_view kPutBeside =
    "Another list was put at kestrune.edl on your desktop while Kestrune worked, most likely by "
    "another Kestrune run that finished first. It is kept, and this list is \"kestrune (2).edl\" "
    "beside it.\nYour EDL is on your desktop!\n";

TEST_F(Together, TwoRunsPuttingTheirListsInPlaceAtOnceKeepBoth) {
  clip("A.mov");
  for (bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "an earlier list" : "no earlier list");
    fs::remove_all(desktop_);
    fs::create_directories(desktop_);
    if (earlier) std::ofstream(list_, std::ios::binary) << kEarlier;
    // Each run pauses between its look at the list's place and its rename, long enough for the
    // other to reach the same step.
    auto placing = [&](const std::string& name) {
      ProgramOptions o =
          options((earlier ? "y\n" : "") + clips_.string() + "\nc\n0\n" + name + "\n");
      o.environment["KESTRUNE_TEST_ONLY_PLACING_PAUSE_MS"] = "1500";
      return run(o);
    };
    auto first = std::async(std::launch::async, placing, "First");
    ProgramRun second = placing("Second");
    ProgramRun one = first.get();
    EXPECT_EQ(one.status, 0) << one.output;
    EXPECT_EQ(second.status, 0) << second.output;
    // The one that came second to the lock keeps the other's list and goes beside it.
    EXPECT_NE(one.output.ends_with(kPutBeside), second.output.ends_with(kPutBeside))
        << one.output << second.output;
    EXPECT_EQ(desktop_names(), (std::vector<std::string>{"kestrune (2).edl", "kestrune.edl"}));
    std::string titles =
        read_file(list_).substr(0, 17) + read_file(desktop_ / "kestrune (2).edl").substr(0, 17);
    EXPECT_NE(titles.find("TITLE:   First"), std::string::npos) << titles;
    EXPECT_NE(titles.find("TITLE:   Second"), std::string::npos) << titles;
  }
}

TEST_F(Together, ADraftWhoseLockAnotherProgramHoldsIsNeverUsed) {
  clip("A.mov");
  std::ofstream(list_, std::ios::binary) << kEarlier;
  ProgramOptions o = options("y\n" + clips_.string() + "\nc\n0\nx\n");
  // The run pauses between making its draft and locking it; the lock is taken first here.
  o.environment["KESTRUNE_TEST_ONLY_DRAFT_PAUSE_MS"] = "1000";
  int held = -1;
  o.while_running = [&](int pid) {
    const fs::path draft = list_.string() + "." + std::to_string(pid) + ".kestrune-draft";
    for (int i = 0; i < 5000 && held < 0; ++i) {
      held = open(draft.c_str(), O_RDONLY | O_CLOEXEC);
      if (held < 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  };
  ProgramRun result = run(o);
  if (held >= 0) close(held);
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find("Kestrune cannot write its list " + list_.string() +
                               ": another program holds a lock on it, so Kestrune cannot keep "
                               "it for itself."),
            std::string::npos)
      << result.output;
  expect_earlier_list_or_none(true);
}

// A run's draft is empty for a moment between its making and its lock, as a power cut leaves
// one: another run's sweep may take it for a leftover and remove it then. The run sees that its
// file is gone, makes it again, and lists its clips all the same.
TEST_F(Together, ADraftSweptAwayBeforeItsLockIsMadeAgain) {
  clip("A.mov");
  ProgramOptions o = options(clips_.string() + "\nc\n0\nx\n");
  o.environment["KESTRUNE_TEST_ONLY_DRAFT_PAUSE_MS"] = "2000";
  bool swept = false;
  o.while_running = [&](int pid) {
    const fs::path draft = list_.string() + "." + std::to_string(pid) + ".kestrune-draft";
    for (int i = 0; i < 5000 && !fs::exists(draft); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Another run, which ends at its first question, sweeps the Desktop as it begins.
    ProgramRun other = run(options("\n"));
    EXPECT_EQ(other.status, 0) << other.output;
    swept = !fs::exists(draft);
  };
  ProgramRun result = run(o);
  EXPECT_TRUE(swept);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(desktop_names(), std::vector<std::string>{"kestrune.edl"});
  EXPECT_NE(read_file(list_).find("000001  A.mov V"), std::string::npos);
}

TEST_F(Together, TheRunsOwnFilesAreNoClipsWhenTheDesktopIsTheFolder) {
  write_clip(desktop_ / "A.mov", 1000, 2000, "01:00:00:00");
  ProgramRun result = run(options(desktop_.string() + "\nc\n0\nx\n"));
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output.find("kestrune.edl."), std::string::npos) << result.output;
  std::string list = read_file(list_);
  EXPECT_NE(list.find("000001  A.mov V"), std::string::npos) << list;
  EXPECT_EQ(list.find("000002"), std::string::npos) << list;
}

}  // namespace
