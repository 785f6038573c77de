#pragma once

// The surroundings of an end-to-end run of kestrune_main: a folder of clips, a profile folder
// with its Desktop, an ExifTool stand-in, and a way to run without root's rights.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "clip_fixture.h"
#include "process_end.h"
#include "read_file.h"
#include "run_program.h"

inline constexpr std::string_view kEarlier = "an earlier list";
inline constexpr std::string_view kEnded =
    "The input has ended, so Kestrune stops here without finishing the list. Run it again to "
    "make one.";

// A run's surroundings: a folder of clips, a profile with its Desktop, an ExifTool stand-in.
class DesktopScene : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("kestrune_safety_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    clips_ = root_ / "clips";
    desktop_ = root_ / "profile" / "Desktop";
    list_ = desktop_ / "kestrune.edl";
    std::filesystem::create_directories(clips_);
    std::filesystem::create_directories(desktop_);
    std::filesystem::create_directories(root_ / "bin");
  }
  void TearDown() override {
    end_stand_ins();
    std::filesystem::remove_all(root_);
  }

  void clip(const std::filesystem::path& relative, std::uint32_t milliseconds = 2000) {
    std::filesystem::create_directories((clips_ / relative).parent_path());
    write_clip(clips_ / relative, 1000, milliseconds, "01:00:00:00");
  }

  // An ExifTool on PATH that runs `action` for the request naming "slow.mov", with $marker
  // its file to show it has begun, and is the real ExifTool otherwise.
  void stand_in(const std::string& action) {
    const std::filesystem::path script = root_ / "bin" / "exiftool";
    std::ofstream(script) << "#!/bin/sh\nPATH=/usr/bin:/bin\nmarker='"
                          << (root_ / "marker").string()
                          << "'\ninput=$(cat)\ncase \"$input\" in *slow.mov*) " << action
                          << ";; esac\nprintf '%s\\n' \"$input\" | exec /usr/bin/exiftool -@ -\n";
    std::filesystem::permissions(script, std::filesystem::perms::all);
  }

  // The stand-ins' processes that were still running, to be ended by their ids.
  std::vector<pid_t> stand_in_pids() {
    std::vector<pid_t> pids;
    std::ifstream marker(root_ / "marker");
    for (pid_t pid; marker >> pid;) pids.push_back(pid);
    return pids;
  }

  // Ends the stand-ins that a killed run left running, by their ids.
  void end_stand_ins() {
    for (pid_t pid : stand_in_pids()) kill(pid, SIGKILL);
    std::filesystem::remove(root_ / "marker");
  }

  // Waits until the stand-in has begun on slow.mov.
  void wait_for_marker() {
    for (int i = 0; i < 3000 && !std::filesystem::exists(root_ / "marker"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(root_ / "marker"));
  }

  ProgramOptions options(const std::string& answers, bool stand_in_on_path = false) {
    ProgramOptions o;
    o.input = answers;
    o.environment["USERPROFILE"] = (root_ / "profile").string();
    // The stand-in alone: the real ExifTool is not on PATH.
    if (stand_in_on_path) o.environment["PATH"] = (root_ / "bin").string();
    return o;
  }

  ProgramRun run(const ProgramOptions& o) { return run_program({KESTRUNE_MAIN}, o); }

  // What the Desktop holds, name by name.
  std::vector<std::string> desktop_names() {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(desktop_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The start of a command line that runs a program without root's rights: as nobody when this
  // runs as root, the test's folders made reachable to nobody and the Desktop nobody's own;
  // nothing when the test does not run as root. No value when rights cannot be dropped.
  std::optional<std::vector<std::string>> unprivileged() {
    if (geteuid() != 0) return std::vector<std::string>{};
    if (!std::filesystem::exists("/usr/bin/setpriv")) return std::nullopt;
    std::filesystem::permissions(root_, std::filesystem::perms::all);
    if (run_program({"/bin/chown", "-R", "nobody:nogroup", desktop_.parent_path().string()}, {})
            .status != 0)
      return std::nullopt;
    return std::vector<std::string>{"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                    "--clear-groups"};
  }

  void expect_earlier_list_or_none(bool earlier) {
    if (earlier) {
      EXPECT_EQ(desktop_names(), std::vector<std::string>{"kestrune.edl"});
      EXPECT_EQ(read_file(list_), kEarlier);
    } else {
      EXPECT_EQ(desktop_names(), std::vector<std::string>{});
    }
  }

  std::filesystem::path root_, clips_, desktop_, list_;
};
