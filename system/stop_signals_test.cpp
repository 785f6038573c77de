#include "stop_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "process_end.h"

namespace fs = std::filesystem;

namespace {

// Each case runs in a process of its own (a death test), since a stop ends the process and
// end_children() holds for the rest of it. What it started is seen from here afterwards: a
// process group whose leader, a shell, started one more process, which only an end of the
// whole group reaches, as no parent-death signal does.
class StopSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kestrune_stop_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    for (pid_t pid : started_) kill(pid, SIGKILL);
    fs::remove_all(root_);
  }

  // Starts a group of its own and gives its group number, once the process inside it has
  // written its number to `name`. Called in the case's own process.
  static pid_t start_group(const fs::path& pid_file) {
    const std::string script = "sleep 600 & echo $! >'" + pid_file.string() + ".new'; mv '" +
                               pid_file.string() + ".new' '" + pid_file.string() + "'; wait";
    const pid_t leader = fork();
    if (leader == 0) {
      setpgid(0, 0);
      // Nothing of the test's own pipes, which the test waits to see closed.
      close_range(3, ~0U, 0);
      int null = open("/dev/null", O_RDWR);
      for (int fd : {0, 1, 2}) dup2(null, fd);
      execl("/bin/sh", "sh", "-c", script.c_str(), nullptr);
      _exit(127);
    }
    for (int i = 0; i < 1000 && !fs::exists(pid_file); ++i) usleep(5000);
    if (leader < 0 || !fs::exists(pid_file)) _exit(91);
    return leader;
  }

  // The process that the group of `pid_file` started, seen from here; it is ended after the test.
  pid_t started(const fs::path& pid_file) {
    pid_t pid = 0;
    std::ifstream(pid_file) >> pid;
    if (pid > 0) started_.push_back(pid);
    return pid;
  }

  fs::path root_;
  std::vector<pid_t> started_;
};

// A stop by any of the signals ends each group held and removes each file held, and the run
// ends by the signal itself; a group or a file forgotten before is left as it is.
TEST_F(StopSignals, AStopEndsTheGroupsAndRemovesTheFilesThatAreHeld) {
  const struct {
    int signal;
    bool forget;
  } cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGTERM, true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("signal " + std::to_string(c.signal) + (c.forget ? ", forgotten" : ""));
    const fs::path held = root_ / ("held" + std::to_string(n));
    const fs::path kept = root_ / ("kept" + std::to_string(n));
    const fs::path group_file = root_ / ("group" + std::to_string(n));
    const fs::path other_file = root_ / ("other" + std::to_string(n++));
    std::ofstream(held) << "draft";
    std::ofstream(kept) << "another's";
    EXPECT_EXIT(
        {
          int group = end_with_run(start_group(group_file));
          forget_group(end_with_run(start_group(other_file)));
          int file = remove_with_run(held.c_str());
          if (group < 0 || file < 0) _exit(92);
          if (c.forget) {
            forget_group(group);
            forget_on_stop(file);
          }
          raise(c.signal);
          _exit(93);
        },
        ::testing::KilledBySignal(c.signal), "");
    const pid_t group_child = started(group_file);
    EXPECT_TRUE(c.forget ? is_running(group_child) : has_ended(group_child));
    EXPECT_EQ(fs::exists(held), c.forget);
    EXPECT_TRUE(is_running(started(other_file)));
    EXPECT_TRUE(fs::exists(kept));
  }
}

// end_children() ends the groups held now and each one given later, at once; the run itself
// goes on.
TEST_F(StopSignals, EndingTheChildrenEndsThoseHeldAndThoseGivenLater) {
  const fs::path before = root_ / "before", after = root_ / "after";
  EXPECT_EXIT(
      {
        end_with_run(start_group(before));
        end_children();
        end_with_run(start_group(after));
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(has_ended(started(before)));
  EXPECT_TRUE(has_ended(started(after)));
}

// A read of a clip's own file is counted until its process is gone, which closes the other end
// of its socket; a stop while one is held says so as the run's last line.
TEST_F(StopSignals, AReadIsHeldUntilItsProcessIsGone) {
  for (bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "gone" : "held");
    EXPECT_EXIT(
        {
          // The line a stop prints, where the death test sees it.
          dup2(STDERR_FILENO, STDOUT_FILENO);
          say_when_held("A read is held.");
          int ends[2];
          if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) _exit(92);
          count_read(ends[0]);
          if (reads_held() != 1) _exit(93);
          if (gone) close(ends[1]);
          if (reads_held() != (gone ? 0 : 1)) _exit(94);
          raise(SIGINT);
          _exit(95);
        },
        ::testing::KilledBySignal(SIGINT), gone ? "^$" : "\nA read is held\\.\n");
  }
}

// A hang-up that was ignored when the run began (under nohup) stays ignored: the run and its
// children go on. In a process started afresh, before anything here took the signals, which
// sees for itself that its child still runs.
TEST_F(StopSignals, AHangUpIgnoredFromTheStartStaysIgnored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        end_with_run(start_group(root_ / "group"));
        raise(SIGHUP);
        const bool runs = is_running(started(root_ / "group"));
        TearDown();
        _exit(runs ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
