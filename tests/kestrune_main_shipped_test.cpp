// The shipped kestrune_main, which the other end-to-end tests do not run (they run its test
// build): the variables through which a test pauses, slows or breaks a run change nothing of it.

#include "desktop_scene.h"

namespace {

using ShippedProgram = DesktopScene;

TEST_F(ShippedProgram, RunsAsWithoutTheTestBuildsVariables) {
  clip("A.mov");
  clip("B.mov");
  const std::string answers = clips_.string() + "\nc\n0\nx\n";
  ProgramRun plain = run_program({KESTRUNE_SHIPPED_MAIN}, options(answers));
  ASSERT_EQ(plain.status, 0) << plain.output;
  const std::string plain_list = read_file(list_);
  std::filesystem::remove(list_);

  // Each would end, hold or break a test build's run: every clip timed out, its first ExifTool
  // start failed, its draft and its placing held past the run's own time limit.
  ProgramOptions given = options(answers);
  for (auto [name, value] : {std::pair{"KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS", "1"},
                             {"KESTRUNE_TEST_ONLY_FAILED_START", "1"},
                             {"KESTRUNE_TEST_ONLY_PROCESS_NUMBER", "4242"},
                             {"KESTRUNE_TEST_ONLY_DRAFT_PAUSE_MS", "600000"},
                             {"KESTRUNE_TEST_ONLY_PLACING_PAUSE_MS", "600000"}})
    given.environment[name] = value;
  given.timeout = std::chrono::seconds(30);
  ProgramRun shipped = run_program({KESTRUNE_SHIPPED_MAIN}, given);
  EXPECT_EQ(shipped.status, plain.status);
  EXPECT_EQ(shipped.output, plain.output);
  EXPECT_EQ(read_file(list_), plain_list);
  std::filesystem::remove(list_);

  // The test build reads them: the same variables that the shipped one passes over time every
  // clip out there, so the lines above compare runs that would differ.
  ProgramOptions limited = options(answers);
  limited.environment["KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS"] = "1";
  ProgramRun test_build = run_program({KESTRUNE_MAIN}, limited);
  EXPECT_NE(test_build.output, plain.output);
  EXPECT_FALSE(std::filesystem::exists(list_));
}

}  // namespace
