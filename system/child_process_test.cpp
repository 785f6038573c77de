#include "child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "process_end.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

ChildProcess shell(const std::string& script) {
  auto child = ChildProcess::start("sh", {"-c", script});
  if (!child) throw std::runtime_error(child.error());
  return std::move(*child);
}

std::vector<std::string> all_lines(ChildProcess& child) {
  std::vector<std::string> lines;
  while (std::optional<std::string> line = child.read_line()) lines.push_back(*line);
  return lines;
}

// The process number that a script printed as its first line.
pid_t first_pid(ChildProcess& child) {
  std::optional<std::string> line = child.read_line();
  return line ? std::stoi(*line) : 0;
}

TEST(ChildProcess, GivesItsInputAndErrorsAndOutputLineByLine) {
  const struct {
    const char* script;
    std::string input;
    std::vector<std::string> lines;
  } cases[] = {
      // Line ends of either kind, an empty line, and a last line without an end.
      {"printf 'a\\r\\nb\\n\\nc'", "", {"a", "b", "", "c"}},
      {"cat", "one\ntwo\n", {"one", "two"}},
      {"echo out; echo err >&2; echo out again", "", {"out", "err", "out again"}},
      {"exit 0", "", {}},
      // A line far longer than one read.
      {"head -c 100000 /dev/zero | tr '\\0' x; echo; echo after",
       "",
       {std::string(100000, 'x'), "after"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ChildProcess child = shell(c.script);
    EXPECT_TRUE(child.write(c.input));
    child.close_input();
    EXPECT_EQ(all_lines(child), c.lines);
    child.finish();
    EXPECT_FALSE(child.timed_out());
    EXPECT_FALSE(child.over_cap());
  }
}

TEST(ChildProcess, AProgramThatCannotRunIsNamedWithTheSystemsReason) {
  const fs::path not_runnable =
      fs::temp_directory_path() / ("kestrune_not_runnable_" + std::to_string(::getpid()));
  std::ofstream(not_runnable) << "#!/bin/sh\n";
  fs::permissions(not_runnable, fs::perms::owner_read | fs::perms::owner_write);
  const struct {
    fs::path program;
    std::string error;
  } cases[] = {
      {"/no/such/program", "execvp: No such file or directory"},
      {"kestrune-no-such-program-on-path", "execvp: No such file or directory"},
      {not_runnable, "execvp: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    auto child = ChildProcess::start(c.program, {});
    ASSERT_FALSE(child);
    EXPECT_EQ(child.error(), c.error);
  }
  fs::remove(not_runnable);
}

// Output up to the cap is an answer; a byte past it ends the child, however it prints.
TEST(ChildProcess, OutputPastTheCapEndsTheChild) {
  const struct {
    const char* script;
    std::size_t cap;
    bool over;
  } cases[] = {
      {"printf 'abcd\\n'", 5, false},
      {"printf 'abcd\\n'", 4, true},
      {"exec yes", 64 * 1024, true},
      {"exec tr '\\0' a </dev/zero", 64 * 1024, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.script) + ", cap " + std::to_string(c.cap));
    ChildProcess child = shell(c.script);
    child.set_output_cap(c.cap);
    std::vector<std::string> lines = all_lines(child);
    EXPECT_EQ(child.over_cap(), c.over);
    if (!c.over) {
      EXPECT_EQ(lines, std::vector<std::string>{"abcd"});
    }
    // Ended at the cap: no time limit is needed to finish it.
    child.finish();
    EXPECT_FALSE(child.timed_out());
  }
}

// A child that has not given all its output by its time limit is ended, however it spends it.
TEST(ChildProcess, AChildPastItsTimeLimitIsEnded) {
  for (const char* script : {
           "exec sleep 600",
           // Printing without end, slowly.
           "while :; do echo x; sleep 0.01; done",
           // Its output closed, it stays.
           "exec >/dev/null 2>&1; exec sleep 600",
           // Waiting for input that never ends.
           "exec cat >/dev/null",
       }) {
    SCOPED_TRACE(script);
    ChildProcess child = shell(std::string("echo $$; ") + script);
    child.set_time_limit(300ms);
    const pid_t pid = first_pid(child);
    all_lines(child);
    child.finish();
    EXPECT_TRUE(child.timed_out());
    EXPECT_TRUE(has_ended(pid));
  }
}

// What the child started in the background is ended with it: when it is past its time limit,
// when it ended on its own and left the other holding its output, and when it ended on its own
// and left the other running apart.
TEST(ChildProcess, WhatTheChildStartedIsEndedWithIt) {
  const struct {
    const char* script;
    bool limited;
  } cases[] = {
      {"sleep 600 & echo $!; wait", true},
      {"sleep 600 & echo $!; exit 0", false},
      {"sleep 600 >/dev/null 2>&1 & echo $!; exit 0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ChildProcess child = shell(c.script);
    if (c.limited) child.set_time_limit(300ms);
    const pid_t started = first_pid(child);
    ASSERT_GT(started, 0);
    // Not read past the child's end for long, whoever holds its output.
    EXPECT_EQ(all_lines(child), std::vector<std::string>{});
    child.finish();
    EXPECT_EQ(child.timed_out(), c.limited);
    EXPECT_TRUE(has_ended(started));
    kill(started, SIGKILL);
  }
}

// However the child ends, it is waited for: none is left as a zombie, also when the object
// goes without finish().
TEST(ChildProcess, IsWaitedForHoweverItEnds) {
  for (const char* end : {"exit 0", "exit 3", "kill -TERM $$", "kill -KILL $$"}) {
    SCOPED_TRACE(end);
    pid_t pid = 0;
    {
      ChildProcess child = shell(std::string("echo $$; ") + end);
      pid = first_pid(child);
      EXPECT_EQ(child.read_line(), std::nullopt);
      EXPECT_FALSE(child.timed_out());
    }
    ASSERT_GT(pid, 0);
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
  }
}

// A child that no longer reads its input fails the write, and ends nothing of this program.
TEST(ChildProcess, AWriteToAChildThatHasEndedFails) {
  ChildProcess child = shell("exit 0");
  EXPECT_EQ(child.read_line(), std::nullopt);
  EXPECT_FALSE(child.write(std::string(1 << 20, 'x')));
}

}  // namespace
