// kestrune_main reading clips side by side with a stand-in ExifTool that answers earlier clips
// more slowly than later ones: the list and every word come in the walk's order, as many copies
// run at once as the run may use processors, and every stop ends them all.

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "desktop_scene.h"

namespace fs = std::filesystem;

namespace {

// Clips clip_1.mov to clip_4.mov, without start timecodes, so that each gets a line.
constexpr int kClips = 4;

class SideBySide : public DesktopScene {
 protected:
  void SetUp() override {
    DesktopScene::SetUp();
    fs::create_directories(root_ / "running");
    for (int n = 1; n <= kClips; ++n)
      write_clip(clips_ / ("clip_" + std::to_string(n) + ".mov"), 1000, 2000, std::nullopt);
  }

  // An ExifTool on PATH that counts the copies of itself running as each one starts (in
  // "counts"), keeps its process id (in "marker"), runs `action` with $n the clip's number,
  // then lets the real ExifTool answer. Clip n answers only once clip n + 1 is answered, or
  // after a second and a half: with two readers the later clip always comes back first.
  void counting_stand_in(const std::string& action = "") {
    const fs::path script = root_ / "bin" / "exiftool";
    const std::string root = root_.string();
    std::ofstream(script) << "#!/bin/sh\nPATH=/usr/bin:/bin\nroot='" << root
                          << "'\ninput=$(cat)\ncase \"$input\" in -ver*) printf '%s\\n' "
                             "\"$input\" | /usr/bin/exiftool -@ -; exit ;; esac\n"
                             "mkdir \"$root/running/$$\"\n"
                             "ls \"$root/running\" | wc -l >> \"$root/counts\"\n"
                             "echo $$ >> \"$root/marker\"\n"
                             "n=$(printf '%s\\n' \"$input\" | sed -n 's/.*clip_\\([0-9]*\\)\\.mov$/"
                             "\\1/p' | head -n 1)\n"
                          << action << "\ni=0\nwhile [ \"$n\" -lt " << kClips
                          << " ] && [ ! -e \"$root/done_$((n + 1))\" ] && [ $i -lt 30 ]; do "
                             "sleep 0.05; i=$((i + 1)); done\n"
                             "printf '%s\\n' \"$input\" | /usr/bin/exiftool -@ -\n"
                             "touch \"$root/done_$n\"\nrmdir \"$root/running/$$\"\n";
    fs::permissions(script, fs::perms::all);
  }

  // The most copies of the stand-in that ran at once.
  int most_at_once() {
    int most = 0;
    std::ifstream counts(root_ / "counts");
    for (int count; counts >> count;) most = std::max(most, count);
    return most;
  }

  // Waits until `copies` copies of the stand-in have begun.
  void wait_for_copies(std::size_t copies) {
    for (int i = 0; i < 3000 && stand_in_pids().size() < copies; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(stand_in_pids().size(), copies);
  }

  // A run on `processors` (such as "0" or "0,1"), with the stand-in alone on PATH.
  ProgramRun run_on(const std::string& processors, const ProgramOptions& o) {
    return run_program({"/usr/bin/taskset", "-c", processors, KESTRUNE_MAIN}, o);
  }

  // Whether the texts stand in `output` in this order.
  static bool in_order(const std::string& output, const std::vector<std::string>& texts) {
    std::size_t at = 0;
    for (const std::string& text : texts) {
      std::size_t found = output.find(text, at);
      if (found == std::string::npos) return false;
      at = found + text.size();
    }
    return true;
  }

  static std::string no_start(int n) {
    return "\"clip_" + std::to_string(n) +
           ".mov\" has no start timecode, so its event starts at 00:00:00:00.";
  }
};

TEST_F(SideBySide, ListsAndTellsInTheWalksOrderWithOneCopyAProcessor) {
  counting_stand_in();
  for (const auto& [processors, copies] :
       std::vector<std::pair<std::string, int>>{{"0,1", 2}, {"0", 1}}) {
    SCOPED_TRACE("processors " + processors);
    fs::remove(list_);
    fs::remove(root_ / "counts");
    for (int n = 1; n <= kClips; ++n) fs::remove(root_ / ("done_" + std::to_string(n)));
    ProgramRun result = run_on(processors, options(clips_.string() + "\nc\n0\nx\n", true));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(most_at_once(), copies);
    EXPECT_TRUE(in_order(
        result.output, {no_start(1), no_start(2), no_start(3), no_start(4), "Name your sequence"}))
        << result.output;
    const std::string list = read_file(list_);
    EXPECT_TRUE(in_order(list, {"000001  clip_1.mov V     C        00:00:00:00 00:00:02:00 "
                                "01:00:00:00 01:00:02:00\r",
                                "000002  clip_2.mov V", "000003  clip_3.mov V",
                                "000004  clip_4.mov V     C        00:00:00:00 00:00:02:00 "
                                "04:00:00:00 04:00:02:00\r"}))
        << list;
  }
}

TEST_F(SideBySide, AClipThatTimesOutAmongFastOnesIsLeftOutInItsPlace) {
  // It counts as answered for the clip before it, which would wait for it.
  counting_stand_in("[ \"$n\" = 2 ] && touch \"$root/done_2\" && exec sleep 600");
  ProgramOptions o = options(clips_.string() + "\nc\n0\nx\n", true);
  // Long enough for the fast clips on a busy machine.
  o.environment["KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS"] = "5000";
  ProgramRun result = run_on("0,1", o);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(in_order(
      result.output,
      {no_start(1),
       "Left out \"clip_2.mov\": ExifTool had not answered after 5 seconds, so Kestrune ended it.",
       no_start(3), no_start(4),
       "Left out for errors: 1 file that Kestrune could not read, named above. The list lacks "
       "their clips."}))
      << result.output;
  const std::string list = read_file(list_);
  EXPECT_TRUE(in_order(list, {"000001  clip_1.mov V",
                              "000002  clip_3.mov V     C        "
                              "00:00:00:00 00:00:02:00 02:00:00:00",
                              "000003  clip_4.mov V"}))
      << list;
}

TEST_F(SideBySide, EveryCopyEndsWithAStoppedOrKilledRun) {
  counting_stand_in("exec sleep 600");
  for (int signal : {SIGINT, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    end_stand_ins();
    ProgramOptions o = options(clips_.string() + "\nc\n0\nx\n", true);
    o.while_running = [&](int pid) {
      wait_for_copies(2);
      kill(pid, signal);
    };
    ProgramRun killed = run_on("0,1", o);
    EXPECT_EQ(killed.status, -1) << killed.output;
    // Ctrl+C ends them from the stop path; kill -9 through each one's parent-death signal.
    for (pid_t pid : stand_in_pids()) EXPECT_TRUE(has_ended(pid)) << pid;
    if (signal == SIGINT) {
      EXPECT_EQ(desktop_names(), std::vector<std::string>{});
    }
  }
}

}  // namespace
