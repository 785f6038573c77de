// kestrune_main stopped at every point, given a full Desktop, things in the list's way and a
// second run at the same time: an earlier list always stays whole, and a new one is never lost.

#include <sys/stat.h>

#include <cstring>
#include <functional>

#include "desktop_scene.h"

namespace fs = std::filesystem;

namespace {

using ListSafety = DesktopScene;

TEST_F(ListSafety, EveryStopKeepsTheEarlierListOrLeavesNone) {
  clip("A.mov");
  const std::string folder = clips_.string();
  struct Case {
    const char* where;
    std::string answers;  // after the overwrite question's "y" where there is an earlier list
    int status;
    std::string_view said;
  } cases[] = {
      {"end of input at the folder", "", 1, kEnded},
      {"end of input at the menu", folder + "\n", 1, kEnded},
      {"end of input at the handles", folder + "\nc\n", 1, kEnded},
      {"end of input at the sequence name", folder + "\nc\n0\n", 1, kEnded},
      {"an empty folder answer", "\n", 0, "Enter folder path"},
      // The new pass asks about an earlier list only: "n" to it, or else an empty folder answer.
      {"a wrong rate, then the end of the new pass", folder + "\nx\n", 0, ""},
  };
  for (bool earlier : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.where) + (earlier ? ", an earlier list" : ", no earlier list"));
      fs::remove_all(desktop_);
      fs::create_directories(desktop_);
      if (earlier) std::ofstream(list_, std::ios::binary) << kEarlier;
      std::string answers = (earlier ? "y\n" : "") + c.answers;
      std::string_view said = c.said;
      if (said.empty()) {
        answers += earlier ? "n\n" : "\n";
        said = earlier ? "Exiting Kestrune..." : "Enter folder path";
      }
      ProgramRun result = run(options(answers));
      EXPECT_EQ(result.status, c.status) << result.output;
      EXPECT_TRUE(result.output.ends_with(std::string(said) + "\n")) << result.output;
      expect_earlier_list_or_none(earlier);
    }
  }
}

TEST_F(ListSafety, ARunKilledDuringTheWalkLeavesTheEarlierListAndTheNextRunClearsUp) {
  clip("A.mov");
  clip("slow.mov");
  stand_in("echo $$ >> \"$marker\"; exec sleep 600");
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    for (bool earlier : {false, true}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (earlier ? ", an earlier list" : ""));
      fs::remove_all(desktop_);
      fs::create_directories(desktop_);
      end_stand_ins();
      if (earlier) std::ofstream(list_, std::ios::binary) << kEarlier;
      ProgramOptions o = options((earlier ? "y\n" : "") + clips_.string() + "\nc\n0\nx\n", true);
      o.while_running = [&](int pid) {
        wait_for_marker();
        kill(pid, signal);
      };
      ProgramRun killed = run(o);
      EXPECT_EQ(killed.status, -1) << killed.output;
      EXPECT_EQ(killed.output.find("Your EDL"), std::string::npos);
      if (earlier)
        EXPECT_EQ(read_file(list_), kEarlier);
      else
        EXPECT_FALSE(fs::exists(list_));
      // A signal that can be caught (Ctrl+C, a closed terminal, kill) takes the run's files with
      // it; only SIGKILL leaves them, for the next run. ExifTool ends however the run ends.
      if (signal != SIGKILL) {
        EXPECT_EQ(desktop_names(),
                  earlier ? std::vector<std::string>{"kestrune.edl"} : std::vector<std::string>{});
      }
      for (pid_t pid : stand_in_pids()) EXPECT_TRUE(has_ended(pid)) << pid;

      // The next run finds what the killed one left and removes it.
      fs::remove(clips_ / "slow.mov");
      ProgramRun next = run(options((earlier ? "y\n" : "") + clips_.string() + "\nc\n0\nx\n"));
      clip("slow.mov");
      EXPECT_EQ(next.status, 0) << next.output;
      EXPECT_EQ(desktop_names(), std::vector<std::string>{"kestrune.edl"});
      EXPECT_TRUE(read_file(list_).starts_with("\r\nTITLE:   x\r\n"));
    }
  }
}

TEST_F(ListSafety, AFullDesktopStopsTheRunAndKeepsTheEarlierList) {
  clip("A.mov");
  clip("B.mov");
  ProgramRun mounted =
      run_program({"/bin/mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", desktop_.string()}, {});
  if (mounted.status != 0)
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (it needs root): " << mounted.output;
  struct Unmount {
    fs::path at;
    ~Unmount() { run_program({"/bin/umount", at.string()}, {}); }
  } unmount{desktop_};
  for (bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "an earlier list" : "no earlier list");
    for (const fs::directory_entry& e : fs::directory_iterator(desktop_)) fs::remove(e.path());
    if (earlier) std::ofstream(list_, std::ios::binary) << kEarlier;
    {
      // Fill every page the Desktop has left.
      std::ofstream filler(desktop_ / "filler", std::ios::binary);
      std::string page(4096, 'x');
      while (filler.write(page.data(), static_cast<std::streamsize>(page.size())) &&
             filler.flush()) {
      }
    }
    ProgramRun result = run(options((earlier ? "y\n" : "") + clips_.string() + "\nc\n0\nx\n"));
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("Kestrune cannot write its list " + list_.string() +
                                 ": No space left on device. Make sure your Desktop folder is "
                                 "there, can be written to and has room, then run Kestrune "
                                 "again.\n"),
              std::string::npos)
        << result.output;
    fs::remove(desktop_ / "filler");
    expect_earlier_list_or_none(earlier);
  }
}

TEST_F(ListSafety, WhatIsInTheListsWayIsNamedAndNeverTouched) {
  clip("A.mov");
  std::ofstream(root_ / "target", std::ios::binary) << "someone's file";
  struct Kind {
    const char* text;
    std::function<void(const fs::path&)> make;
    std::function<bool(const fs::path&)> intact;
  } kinds[] = {
      {"a named pipe (FIFO)", [](const fs::path& p) { mkfifo(p.c_str(), 0644); },
       [](const fs::path& p) { return fs::is_fifo(p); }},
      {"a link", [&](const fs::path& p) { fs::create_symlink(root_ / "target", p); },
       [&](const fs::path& p) {
         return fs::is_symlink(p) && read_file(root_ / "target") == "someone's file";
       }},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
       [](const fs::path& p) { return fs::is_directory(p / "inside"); }},
  };
  // Where it stands: the list's place, or one of the names the run would give its own files,
  // which it then does not take.
  for (std::string place : {"", ".kestrune-draft", ".kestrune-titled"}) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::string(kind.text) + " at kestrune.edl" + (place.empty() ? "" : ".<id>") +
                   place);
      fs::remove_all(desktop_);
      fs::create_directories(desktop_);
      ProgramOptions o = options(clips_.string() + "\nc\n0\nx\n");
      fs::path in_the_way = list_;
      if (place.empty()) {
        kind.make(list_);
      } else {
        // The run's own name holds its process id, known in the child before it starts.
        o.before_start = [&] {
          fs::path own = list_.string() + "." + std::to_string(getpid()) + place;
          kind.make(own);
          std::ofstream(desktop_ / "own name") << own.string();
        };
      }
      ProgramRun result = run(o);
      if (!place.empty()) in_the_way = read_file(desktop_ / "own name");
      EXPECT_TRUE(kind.intact(in_the_way));
      if (!place.empty()) {
        // The run's own names are taken: it takes the next ones and makes its list.
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_TRUE(read_file(list_).starts_with("\r\nTITLE:   x\r\n")) << result.output;
        continue;
      }
      EXPECT_EQ(result.status, 1) << result.output;
      EXPECT_NE(result.output.find("Kestrune cannot write its list " + in_the_way.string() + ": " +
                                   kind.text +
                                   " is in the way there. Kestrune never writes through, "
                                   "replaces or removes it: move it away or rename it, then run "
                                   "Kestrune again.\n"),
                std::string::npos)
          << result.output;
      // The list's place is looked at before the first question is asked.
      EXPECT_EQ(result.output.find("Drag and drop"), std::string::npos);
    }
  }
}

TEST_F(ListSafety, TwoRunsAtOnceKeepBothListsWhole) {
  clip("slow.mov");
  fs::create_directories(root_ / "other");
  write_clip(root_ / "other" / "B.mov", 1000, 2000, "02:00:00:00");
  const fs::path go = root_ / "go";
  stand_in("echo $$ >> \"$marker\"; while [ ! -e '" + go.string() + "' ]; do sleep 0.1; done");
  for (bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "an earlier list" : "no earlier list");
    fs::remove_all(desktop_);
    fs::create_directories(desktop_);
    end_stand_ins();
    fs::remove(go);
    if (earlier) std::ofstream(list_, std::ios::binary) << kEarlier;
    const std::string yes = earlier ? "y\n" : "";
    ProgramOptions first = options(yes + clips_.string() + "\nc\n0\nFirst\n", true);
    ProgramRun second;
    first.while_running = [&](int) {
      wait_for_marker();
      // The second run starts after the first and finishes before it.
      second = run(options(yes + (root_ / "other").string() + "\nc\n0\nSecond\n"));
      std::ofstream(go) << "";
    };
    ProgramRun result = run(first);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("Another list was put at kestrune.edl on your desktop while "
                                 "Kestrune worked, most likely by another Kestrune run that "
                                 "finished first. It is kept, and this list is \"kestrune "
                                 "(2).edl\" beside it.\nYour EDL is on your desktop!\n"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(desktop_names(), (std::vector<std::string>{"kestrune (2).edl", "kestrune.edl"}));
    std::string theirs = read_file(list_), mine = read_file(desktop_ / "kestrune (2).edl");
    EXPECT_TRUE(theirs.starts_with("\r\nTITLE:   Second\r\n")) << theirs;
    EXPECT_TRUE(theirs.ends_with("* SOURCE FILE: B.mov\r\n")) << theirs;
    EXPECT_TRUE(mine.starts_with("\r\nTITLE:   First\r\n")) << mine;
    EXPECT_TRUE(mine.ends_with("* SOURCE FILE: slow.mov\r\n")) << mine;
  }
}
TEST_F(ListSafety, AnEarlierListThatCannotBeReplacedIsKeptAndTheNewOneGoesBesideIt) {
  if (geteuid() != 0) GTEST_SKIP() << "the list must belong to another user, which needs root";
  std::optional<std::vector<std::string>> as_user = unprivileged();
  if (!as_user) GTEST_SKIP() << "setpriv is missing, so the run cannot drop root's rights";
  // A shared Desktop (sticky, as /tmp) holding another user's list: nobody may add files
  // beside it but not replace it.
  fs::permissions(desktop_, fs::perms::all | fs::perms::sticky_bit);
  ASSERT_EQ(run_program({"/bin/chown", "root:root", desktop_.string()}, {}).status, 0);
  std::ofstream(list_, std::ios::binary) << kEarlier;
  clip("A.mov");
  as_user->push_back(KESTRUNE_MAIN);
  ProgramRun result = run_program(*as_user, options("y\n" + clips_.string() + "\nc\n0\nx\n"));
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Kestrune could not replace the list " + list_.string() +
                               ": Operation not permitted, so it is kept, and this list is "
                               "\"kestrune (2).edl\" beside it.\nYour EDL is on your desktop!\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(read_file(list_), kEarlier);
  EXPECT_TRUE(read_file(desktop_ / "kestrune (2).edl").starts_with("\r\nTITLE:   x\r\n"));
  EXPECT_EQ(desktop_names(), (std::vector<std::string>{"kestrune (2).edl", "kestrune.edl"}));
}

}  // namespace
