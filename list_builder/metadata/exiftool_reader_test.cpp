/*
 * Tests the talk with ExifTool, first its two ends as plain strings (an argument made into a line,
 * a reply line split into a TagLine), then whole runs of read_tags and exiftool_version. The runs
 * use the installed ExifTool on clips written to a temporary folder, or a shell script in its
 * place that hangs, floods or ends early.
 */
#include "exiftool_reader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "clip_fixture.h"

namespace fs = std::filesystem;

namespace {

// Quotes, backslashes, '$' and '@' alone leave a line plain; a leading space or a line break calls
// for "#[CSTR]", where backslashes and quotes are then escaped too. " @lead.mov" has no line at
// all: its space needs that form and its '@' rules it out.
TEST(ExifToolArgLine, KeepsEveryByteOfAName) {
  struct Case {
    std::string_view arg;
    std::optional<std::string> line;
  } cases[] = {
      {"/clips/a.mov", "/clips/a.mov\n"},
      {"C:\\clips\\\"q\" $HOME @x.mov", "C:\\clips\\\"q\" $HOME @x.mov\n"},
      {" lead.mov", "#[CSTR] lead.mov\n"},
      {"/two\nlines\r\\\".mov", "#[CSTR]/two\\nlines\\r\\\\\\\".mov\n"},
      // No line gives these whole; the name goes to ExifTool another way.
      {"/two\nlines $HOME.mov", std::nullopt},
      {" @lead.mov", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(exiftool_arg_line(c.arg), c.line);
}

// Only colons before the first '=' part groups, so "a=b:c" stays whole as a value. "-Comment=" is
// a tag with an empty value, while "-XMP:=1" has a group but no tag name and is nothing.
TEST(TagLine, SplitsGroupsTagAndValue) {
  struct Case {
    std::string_view line;
    std::optional<TagLine> parsed;
  } cases[] = {
      {"-Duration=10.01", TagLine{{}, "Duration", "10.01"}},
      {"-StartTimecodeTimeValue=01:00:00;00", TagLine{{}, "StartTimecodeTimeValue", "01:00:00;00"}},
      {"-XMP:MOV-Movie-UserData-XMP:StartTimecodeTimeValue=14:02:11:00",
       TagLine{{"XMP", "MOV-Movie-UserData-XMP"}, "StartTimecodeTimeValue", "14:02:11:00"}},
      {"-Comment=a=b:c", TagLine{{}, "Comment", "a=b:c"}},
      {"-Comment=", TagLine{{}, "Comment", ""}},
      {"Warning: Error opening file - x.mov", std::nullopt},
      {"-XMP:=1", std::nullopt},
      {"-NoValue", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(tag_line(c.line), c.parsed) << c.line;
}

class ReadTags : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("kestrune_reader_" + std::to_string(getpid()));
    // Process ids are used again, so a run that was cut short may have left a folder of this name.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<TagLine> read(const fs::path& file) {
    auto reply =
        read_tags(exiftool_place().program, {{"-StartTimecodeTimeValue"}, {"-Duration"}}, file);
    // An ASSERT cannot stand in a function that returns a value. The empty list returned after a
    // failure lets the caller's comparison go on.
    EXPECT_TRUE(reply) << reply.error().reason;
    return reply.value_or(std::vector<TagLine>{});
  }

  fs::path folder_;
};

TEST_F(ReadTags, ReadsEachTagAndTellsAMissingTagApart) {
  // 240240 / 24000 gives 10.01 seconds, and 1500 / 1000 below gives 1.5. The start comes first
  // because it is requested first, and the groups are empty because neither request has -G.
  write_clip(folder_ / "a.mov", 24000, 240240, "01:00:00:00");
  write_clip(folder_ / "b.mov", 1000, 1500, std::nullopt);
  std::ofstream(folder_ / "c.txt") << "no clip";
  EXPECT_EQ(read(folder_ / "a.mov"), (std::vector<TagLine>{
                                         {{}, "StartTimecodeTimeValue", "01:00:00:00"},
                                         {{}, "Duration", "10.01"},
                                     }));
  EXPECT_EQ(read(folder_ / "b.mov"), (std::vector<TagLine>{{{}, "Duration", "1.5"}}));
  EXPECT_EQ(read(folder_ / "c.txt"), std::vector<TagLine>{});
  // The unnamed stream closes at once and leaves a file of no bytes. Like the text file, it can be
  // opened, so it counts as a file without tags and not as a failure.
  std::ofstream(folder_ / "empty.mov");
  EXPECT_EQ(read(folder_ / "empty.mov"), std::vector<TagLine>{});
}

TEST_F(ReadTags, AFileExifToolCannotOpenIsNoFileWithoutTags) {
  auto missing =
      read_tags(exiftool_place().program, {{"-Duration"}}, folder_ / "gone since the walk.mov");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ReadFailure::Kind::cannot_open);
  // The words without ExifTool's "Error: " before them and the path after them.
  EXPECT_EQ(missing.error().reason, "File not found");
}

// ExifTool stand-ins: one that never answers, one that ends without a word, ones that print
// without end, fast or slowly, and one that closes its output and stays.
TEST_F(ReadTags, AnExifToolThatHangsOrFloodsIsEndedAndOneThatStopsIsTold) {
  // tr prints one endless line, so the cap must hold before any line ends, while yes reaches it
  // with many short ones. The slow loop never falls silent, so the limit must cover the whole run
  // and not the wait for a line. The last script closes its output but lives on: reading ends
  // early, yet the result must be timed_out and not stopped.
  struct Case {
    const char* script;
    ReadFailure::Kind kind;
    const char* limit_ms = "300";  // a flood gets more, to reach the cap on a busy machine
  } cases[] = {
      {"#!/bin/sh\nsleep 600\n", ReadFailure::Kind::timed_out},
      {"#!/bin/sh\ncat >/dev/null\nexit 2\n", ReadFailure::Kind::stopped},
      {"#!/bin/sh\nexec tr '\\0' a </dev/zero\n", ReadFailure::Kind::too_long, "20000"},
      {"#!/bin/sh\nexec yes garbage\n", ReadFailure::Kind::too_long, "20000"},
      {"#!/bin/sh\nwhile :; do echo x; sleep 0.01; done\n", ReadFailure::Kind::timed_out},
      {"#!/bin/sh\nexec >/dev/null 2>&1\nsleep 600\n", ReadFailure::Kind::timed_out},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The limit is read from the environment at each run, so every case can set its own.
    setenv("KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS", c.limit_ms, 1);
    const fs::path stand_in = folder_ / "exiftool";
    // The stream must be closed before the script is run, as Linux refuses to execute a file that
    // is open for writing; the unnamed stream closes at the end of this statement.
    std::ofstream(stand_in) << c.script;
    fs::permissions(stand_in, fs::perms::owner_all);
    auto values = read_tags(stand_in, {{"-Duration"}}, folder_ / "a.mov");
    ASSERT_FALSE(values);
    EXPECT_EQ(values.error().kind, c.kind);
    fs::remove(stand_in);
  }
  // Later tests in this process get the usual five minutes back.
  unsetenv("KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS");
}

// What a damaged ExifTool prints as Perl gives up: its first line that is no tag is kept, cut at
// a character's start when it runs long; one that says nothing keeps nothing.
TEST_F(ReadTags, AnExifToolThatEndsWithoutAnsweringKeepsItsOwnFirstLine) {
  const std::string locate = "Can't locate Image/ExifTool/QuickTime.pm in @INC (@INC contains: .)";
  // The two bytes of the last character kept in part would be 399 and 400, counted from 0. A cut
  // at 400 falls on the second, so it moves back to 399 and leaves the x's alone before "...".
  const std::string long_line = std::string(kSaidCap - 1, 'x') + "\xC3\xA9 and more";
  // The first script prints a tag line before its error and the second an empty line: both must be
  // passed over to reach the words that are kept.
  struct Case {
    std::string script;
    std::string said;
  } cases[] = {
      {"cat >/dev/null\necho '-FileType=MOV'\necho \"" + locate +
           "\" >&2\necho 'Compilation failed in require' >&2\nexit 2\n",
       locate},
      {"cat >/dev/null\necho >&2\necho '" + long_line + "' >&2\nexit 2\n",
       std::string(kSaidCap - 1, 'x') + "..."},
      {"cat >/dev/null\nexit 2\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const fs::path stand_in = folder_ / "exiftool";
    std::ofstream(stand_in) << "#!/bin/sh\n" << c.script;
    fs::permissions(stand_in, fs::perms::owner_all);
    auto values = read_tags(stand_in, {{"-Duration"}}, folder_ / "a.mov");
    ASSERT_FALSE(values);
    EXPECT_EQ(values.error().kind, ReadFailure::Kind::stopped);
    EXPECT_EQ(values.error().said, c.said);
    EXPECT_EQ(reason_text(values.error()),
              c.said.empty() ? "it ended without answering"
                             : "it ended without answering, saying \"" + c.said + "\"");
    // exiftool_version goes through the same run, so it must explain the same end in the same
    // words.
    auto version = exiftool_version(stand_in);
    ASSERT_FALSE(version);
    EXPECT_EQ(version.error(), reason_text(values.error()));
    fs::remove(stand_in);
  }
}

// The folder stands before each name, so "-execute" or "#hash.mov" never begins an argument.
// "new\nline.mov" goes as a "#[CSTR]" line, and the name that also holds '$' and '@' goes on the
// command line.
TEST_F(ReadTags, NamesAreReadAsNamesAndNothingElse) {
  for (std::string name :
       {"-all=.mov", "-stay_open", "$(touch pwned).mov", "`touch pwned`.mov", "a;b&c'd\".mov",
        " lead and trail .mov", "new\nline.mov", "new\nline $HOME @x.mov", "-execute",
        "back\\slash.mov", "#hash.mov", "Été 東京.mov"}) {
    SCOPED_TRACE(name);
    write_clip(folder_ / name, 25, 50, "10:00:00:00");
    EXPECT_EQ(read(folder_ / name), (std::vector<TagLine>{
                                        {{}, "StartTimecodeTimeValue", "10:00:00:00"},
                                        {{}, "Duration", "2"},
                                    }));
  }
  // A shell that ran the touch in a name would leave this file in its current folder, so both
  // likely places are checked.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(folder_ / "pwned"));
}

TEST(ExifToolVersion, AnswersWhenExifToolRunsAndSaysWhyWhenItCannot) {
  auto version = exiftool_version(exiftool_place().program);
  ASSERT_TRUE(version) << version.error();
  EXPECT_NE(version->find('.'), std::string::npos) << *version;
  // The start is tried twice, 100 ms apart, and the error is that of the second try.
  auto missing = exiftool_version("/nonexistent/exiftool");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("No such file"), std::string::npos) << missing.error();
  // This program starts but ends without a word, so the failure has no quoted words after it.
  auto silent = exiftool_version("/bin/true");
  ASSERT_FALSE(silent);
  EXPECT_EQ(silent.error(), "it ended without answering");
}

}  // namespace
