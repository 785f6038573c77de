/*
 * Checks that file names reach ExifTool unchanged and that its answers come back per tag. The
 * first test looks only at the text of an argument line; the others start the real program on
 * clips written into a folder of the test's own, and the last one on a program that does not
 * exist.
 */
#include "exiftool_reader.h"

#include <gtest/gtest.h>

#include "clip_fixture.h"

namespace fs = std::filesystem;

namespace {

// Quotes, backslashes and '$' inside a name need no escaping, so the second row passes as it is. A
// leading space or a line break brings in the "#[CSTR]" form, and there backslashes and quotes
// must be escaped as well.
TEST(ExifToolArgLine, KeepsEveryByteOfAName) {
  struct Case {
    std::string_view arg, line;
  } cases[] = {
      {"/clips/a.mov", "/clips/a.mov\n"},
      {"C:\\clips\\\"q\" $HOME @x.mov", "C:\\clips\\\"q\" $HOME @x.mov\n"},
      {" lead.mov", "#[CSTR] lead.mov\n"},
      {"/two\nlines\r\\\".mov", "#[CSTR]/two\\nlines\\r\\\\\\\".mov\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(exiftool_arg_line(c.arg), c.line);
}

class ExifToolReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("kestrune_reader_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(ExifToolReaderTest, ReadsTagsAndTellsAMissingTagApart) {
  // The length is the last number over the one before it: 240240 / 24000 = 10.01 seconds here, and
  // 1500 / 1000 = 1.5 for the next clip.
  write_clip(folder_ / "a.mov", 24000, 240240, "01:00:00:00");
  write_clip(folder_ / "b.mov", 1000, 1500, std::nullopt);
  auto reader = ExifToolReader::open(exiftool_place().program);
  ASSERT_TRUE(reader) << reader.error();
  EXPECT_EQ(reader->read_tag("StartTimecodeTimeValue", folder_ / "a.mov"), "01:00:00:00");
  EXPECT_EQ(reader->read_tag("Duration", folder_ / "a.mov"), "10.01");
  EXPECT_EQ(reader->read_tag("StartTimecodeTimeValue", folder_ / "b.mov"), std::nullopt);
  EXPECT_EQ(reader->read_tag("Duration", folder_ / "b.mov"), "1.5");
  // A file that is not there gives no value, just like a tag that is not there.
  EXPECT_EQ(reader->read_tag("Duration", folder_ / "missing.mov"), std::nullopt);
  reader->close();
}

TEST_F(ExifToolReaderTest, NamesAreReadAsNamesAndNothingElse) {
  // Names that would mean something else to a shell, to ExifTool's option parser or to its
  // line-by-line argument file, and one outside ASCII.
  for (std::string name :
       {"-all=.mov", "-stay_open", "$(touch pwned).mov", "`touch pwned`.mov", "a;b&c'd\".mov",
        " lead and trail .mov", "new\nline.mov", "-execute", "back\\slash.mov", "Été 東京.mov"}) {
    SCOPED_TRACE(name);
    write_clip(folder_ / name, 25, 50, "10:00:00:00");
    // Each name gets a reader of its own, so a name taken for an option cannot disturb the next
    // case.
    auto reader = ExifToolReader::open(exiftool_place().program);
    ASSERT_TRUE(reader) << reader.error();
    EXPECT_EQ(reader->read_tag("StartTimecodeTimeValue", folder_ / name), "10:00:00:00");
    EXPECT_EQ(reader->read_tag("Duration", folder_ / name), "2");
    reader->close();
  }
  // Had a shell run one of the "touch" names, it would have left this file in the working folder;
  // the clips' folder is checked as well.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(folder_ / "pwned"));
}

TEST(ExifToolReaderOpen, SaysWhyAProgramCannotBeStarted) {
  auto reader = ExifToolReader::open("/nonexistent/exiftool");
  ASSERT_FALSE(reader);
  // This is the system's own wording on POSIX for a missing file, so the cause must be passed on
  // in the error.
  EXPECT_NE(reader.error().find("No such file"), std::string::npos) << reader.error();
}

}  // namespace
