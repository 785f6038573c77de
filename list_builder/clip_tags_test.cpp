/*
 * Checks which tag lines clip_tags() takes for the XMP start, the length and the MXF start. The
 * first test feeds it replies written by hand, so that order and odd groups can be varied freely;
 * the second sends the real requests through ExifTool and checks that its lines have the form the
 * first test assumes.
 */
#include "clip_tags.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "clip_fixture.h"
#include "camera_clips.h"

namespace fs = std::filesystem;

namespace {

const std::string kPath = "MXF-Preface1-ContentStorageSet1-";
const std::string kTimecode = "-Track1-SequenceSet1-TimecodeComponent1";

// An MXF start timecode line as it stands for one package: the package name goes between the two
// halves of the group path, and the value is in seconds, so "36000" is 10:00:00:00.
TagLine mxf(const std::string& package, const std::string& value) {
  return {{"MXF", kPath + package + kTimecode}, "StartTimecode", value};
}

TEST(ClipTags, TakesTheFilePackagesStartTimecodeWhereverItStands) {
  // The expected tags are listed as XMP start, length, MXF start. The first two rows hold the same
  // lines in opposite order and both expect 36000, so position must not decide between a material
  // and a file package. Of two file packages the first counts, and the material package's 72000 is
  // taken only where it stands alone.
  struct Case {
    const char* what;
    std::vector<TagLine> reply;
    ClipTags tags;
  } cases[] = {
      {"material package first, as ffmpeg writes",
       {mxf("MaterialPackage1", "72000"), mxf("SourcePackage1", "36000"), {{}, "Duration", "1"}},
       {std::nullopt, "1", "36000"}},
      {"file package first",
       {mxf("SourcePackage1", "36000"), mxf("MaterialPackage1", "72000"), {{}, "Duration", "1"}},
       {std::nullopt, "1", "36000"}},
      {"a file package and a tape's",
       {mxf("SourcePackage1", "10"), mxf("SourcePackage2", "20")},
       {std::nullopt, std::nullopt, "10"}},
      {"only the material package",
       {mxf("MaterialPackage1", "72000")},
       {std::nullopt, std::nullopt, "72000"}},
      {"no path", {{{"MXF"}, "StartTimecode", "5"}}, {std::nullopt, std::nullopt, "5"}},
      {"other formats' tags of that name",
       {{{"RIFF", "RIFF"}, "StartTimecode", "3600"},
        {{"QuickTime", "MOV-Movie-UserData"}, "StartTimecode", "01:00:00:00"}},
       {}},
      {"XMP beside MXF",
       {{{"XMP", "MXF-XMP"}, "StartTimecodeTimeValue", "10:00:00:00"},
        mxf("SourcePackage1", "3723.16"),
        {{}, "Duration", "2"}},
       {"10:00:00:00", "2", "3723.16"}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClipTags tags = clip_tags(c.reply);
    EXPECT_EQ(tags.start, c.tags.start);
    EXPECT_EQ(tags.duration, c.tags.duration);
    EXPECT_EQ(tags.mxf_start, c.tags.mxf_start);
  }
}

// What the requests bring back from ExifTool for real files.
TEST(ClipTags, OneRunReadsBothStartTimecodesAndTheLength) {
  fs::path folder = fs::temp_directory_path() / ("kestrune_clip_tags_" + std::to_string(getpid()));
  fs::create_directories(folder);
  // 2000 units at 1000 a second make the length of "2" expected below.
  write_clip(folder / "stamped.mov", 1000, 2000, "01:00:00:00");
  struct Case {
    fs::path file;
    ClipTags tags;
  } cases[] = {
      // The material package says 20:00:00:00 and comes last in the file.
      {mxf_folder() / "two_timecodes.mxf", {std::nullopt, "1", "36000"}},
      {mxf_folder() / "no_timecode.mxf", {std::nullopt, "1", std::nullopt}},
      {folder / "stamped.mov", {"01:00:00:00", "2", std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    auto reply = read_tags(exiftool_place().program, clip_tag_requests(), c.file);
    // The test stops here on a failed read, since the reply is used next.
    ASSERT_TRUE(reply) << reply.error().reason;
    ClipTags tags = clip_tags(*reply);
    EXPECT_EQ(tags.start, c.tags.start);
    EXPECT_EQ(tags.duration, c.tags.duration);
    EXPECT_EQ(tags.mxf_start, c.tags.mxf_start);
  }
  // Only the clip written here is removed; the MXF files belong to the shared fixture folder.
  fs::remove_all(folder);
}

}  // namespace
