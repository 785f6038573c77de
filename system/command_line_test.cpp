#include "command_line.h"

#include <gtest/gtest.h>

namespace {

// Each argument and the command-line text that the C runtime parses back into it.
struct Quoting {
  std::string arg;
  std::string text;
};

TEST(WindowsCommandLine, QuotesWhatTheRuntimeWouldSplitOrUnescape) {
  const Quoting cases[] = {
      {"-stay_open", "-stay_open"},
      {"C:\\exiftool\\exiftool.exe", "C:\\exiftool\\exiftool.exe"},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"tab\there", "\"tab\there\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"C:\\Program Files\\", "\"C:\\Program Files\\\\\""},
      {"ends\\\\ in two", "\"ends\\\\ in two\""},
  };
  for (const Quoting& c : cases) {
    EXPECT_EQ(windows_command_line({"x.exe", c.arg}), "x.exe " + c.text) << c.arg;
  }
}

}  // namespace
