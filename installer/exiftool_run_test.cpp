#include "exiftool_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// A stand-in for exiftool.exe: a shell script that prints `output` and ends with `status`.
fs::path stand_in(const fs::path& folder, const std::string& output, int status) {
  const fs::path program = folder / "exiftool";
  std::ofstream(program) << "#!/bin/sh\nprintf '" << output << "'\nexit " << status << "\n";
  fs::permissions(program, fs::perms(0755));
  return program;
}

// The version comes back through a pipe; ExifTool's own first line says why it gave none.
TEST(ExifToolRun, TakesTheVersionAndElseExifToolsOwnWords) {
  struct Case {
    const char* what;
    std::string output;
    int status;
    std::string error;  // empty: it ran and gave 13.59
  };
  const Case cases[] = {
      {"version", "13.59\\n", 0, ""},
      {"a warning of Perl's first", "perl: warning: Setting locale failed.\\r\\n13.59\\r\\n", 0,
       ""},
      {"no version", "", 0, "it ended without giving its version"},
      {"a module missing", "Can'\"'\"'t locate Image/ExifTool/QuickTime.pm in @INC\\n", 2,
       "it ended without giving its version, saying \"Can't locate Image/ExifTool/QuickTime.pm "
       "in @INC\""},
      {"a line after the version", "13.59\\nEnd of file\\n", 0,
       "it ended without giving its version, saying \"13.59\""},
  };
  const fs::path folder =
      fs::temp_directory_path() / ("kestrune_exiftool_run_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto ran = run_exiftool_version(stand_in(folder, c.output, c.status));
    EXPECT_EQ(ran ? "" : ran.error(), c.error);
    if (ran) {
      EXPECT_EQ(*ran, "13.59");
    }
  }
  fs::remove_all(folder);
}

}  // namespace
