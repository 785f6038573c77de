/*
 * Checks how ExifTool's reply lines become a ClipTags, from two sides. The first tests hand
 * clip_tags lists of TagLine made by hand, so no process runs and the tables spell out which
 * groups and values count. The later ones send clip_tag_requests through read_tags to the
 * installed ExifTool and pass its reply on to clip_tags, so they also fail when a request no
 * longer brings back a tag that clip_tags needs.
 */
#include "clip_tags.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "camera_clips.h"
#include "clip_fixture.h"
#include "large_clip.h"

namespace fs = std::filesystem;

namespace {

// These two stand around the package's name in the third group, so mxf("SourcePackage1", "10") has
// the path MXF-Preface1-ContentStorageSet1-SourcePackage1-Track1-SequenceSet1-TimecodeComponent1.
// The cases then differ only in what decides between them: package, value and order.
const std::string kPath = "MXF-Preface1-ContentStorageSet1-";
const std::string kTimecode = "-Track1-SequenceSet1-TimecodeComponent1";

TagLine mxf(const std::string& package, const std::string& value) {
  return {{"MXF", "Track1", kPath + package + kTimecode}, "StartTimecode", value};
}

// The same two packages come in both orders and must both give 36000, so neither "first wins" nor
// "last wins" passes. A material package counts only for want of a file package, and of two source
// packages the first one's 10 is kept. A StartTimecode from RIFF or QuickTime must leave mxf_start
// empty, though the tag's name is the same.
TEST(ClipTags, TakesTheFilePackagesStartTimecodeWhereverItStands) {
  struct Case {
    const char* what;
    std::vector<TagLine> reply;
    // Filled by position: the XMP start, the duration, then the MXF start. A new member put before
    // or between these would shift every expected value.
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

// The MIME type's value decides, not its presence: video/mp2t leaves the flag unset.
TEST(ClipTags, TellsATransportStream) {
  EXPECT_TRUE(clip_tags({{{"File"}, "MIMEType", "video/m2ts"}}).transport_stream);
  EXPECT_FALSE(clip_tags({{{"File"}, "MIMEType", "video/mp2t"}}).transport_stream);
}

// The group counts as much as the tag: "tmcd" under MXF is no timecode track, and a QuickTime
// SampleRate is not taken for a WAV file's. In the first case a "url" handler follows "tmcd" and
// must not undo it. The WAV numbers make 172800000 / 48000 = 3600 seconds, a start of one hour.
TEST(ClipTags, TellsATimecodeTrackAndABroadcastWavStart) {
  const std::vector<std::string> track = {"QuickTime", "MOV-Movie-Track-Media-Handler"};
  struct Case {
    const char* what;
    std::vector<TagLine> reply;
    bool timecode_track;
    std::optional<std::string> time_reference, sample_rate;
    bool video = false;  // a QuickTime video track, whose frames are counted in the file
  } cases[] = {
      {"a timecode track among others",
       {{track, "HandlerType", "vide"},
        {track, "HandlerType", "tmcd"},
        {track, "HandlerType", "url"}},
       true,
       std::nullopt,
       std::nullopt,
       true},
      {"no timecode track",
       {{track, "HandlerType", "vide"}},
       false,
       std::nullopt,
       std::nullopt,
       true},
      {"another format's handler",
       {{{"MXF"}, "HandlerType", "tmcd"}},
       false,
       std::nullopt,
       std::nullopt},
      {"a Broadcast WAV file",
       {{{"RIFF", "RIFF-BroadcastExtension"}, "TimeReference", "172800000"},
        {{"RIFF", "RIFF-AudioFormat"}, "SampleRate", "48000"}},
       false,
       "172800000",
       "48000"},
      {"a QuickTime sound track's rate",
       {{{"QuickTime"}, "SampleRate", "48000"}},
       false,
       std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClipTags tags = clip_tags(c.reply);
    // No case here has a MIMEType line, so the flag must keep its default.
    EXPECT_FALSE(tags.transport_stream);
    EXPECT_EQ(tags.timecode_track, c.timecode_track);
    EXPECT_EQ(tags.quicktime_video, c.video);
    EXPECT_EQ(tags.time_reference, c.time_reference);
    EXPECT_EQ(tags.sample_rate, c.sample_rate);
  }
}

// What the requests bring back from ExifTool for real files.
TEST(ClipTags, OneRunReadsEveryStartAndTheLength) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("kestrune_clip_tags_" + std::to_string(getpid()));
  fs::create_directories(folder);
  // 2000 units at 1000 to the second, hence the duration "2" expected below.
  write_clip(folder / "stamped.mov", 1000, 2000, "01:00:00:00");
  // Past 4 GiB, which ExifTool 12.57 reads only with large-file support.
  write_large_clip(quicktime_folder() / "tc_25.mov", folder / "big.mov");
  // The cases give the first three members by position, and this sets the later ones by name, so
  // that a row need not list the members in between.
  auto with = [](ClipTags tags, bool track, std::optional<std::string> reference = std::nullopt,
                 std::optional<std::string> sample_rate = std::nullopt) {
    tags.timecode_track = track;
    tags.time_reference = reference;
    tags.sample_rate = sample_rate;
    return tags;
  };
  // MXF starts are in seconds: 36000 is 10:00:00:00, where the material package's 20:00:00:00
  // would be 72000. The WAV file's start is 28800000 / 8000 = 3600 seconds. A value given as
  // nullopt is checked too: the tag must be absent.
  struct Case {
    fs::path file;
    ClipTags tags;
  } cases[] = {
      // The material package says 20:00:00:00 and comes last in the file.
      {mxf_folder() / "two_timecodes.mxf", {std::nullopt, "1", "36000"}},
      {mxf_folder() / "no_timecode.mxf", {std::nullopt, "1", std::nullopt}},
      {folder / "stamped.mov", {"01:00:00:00", "2", std::nullopt}},
      {quicktime_folder() / "tc_2997df.mp4", with({std::nullopt, "1.001", std::nullopt}, true)},
      {quicktime_folder() / "xmp_and_track.mov", with({"10:00:00:00", "1", std::nullopt}, true)},
      {folder / "big.mov", with({std::nullopt, "1", std::nullopt}, true)},
      {quicktime_folder() / "bwf.wav",
       with({std::nullopt, "0.56175", std::nullopt}, false, "28800000", "8000")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    auto reply = read_tags(exiftool_place().program, clip_tag_requests(), c.file);
    // Ends the test here on a failed read, as *reply below needs a value.
    ASSERT_TRUE(reply) << reply.error().reason;
    ClipTags tags = clip_tags(*reply);
    EXPECT_EQ(tags.start, c.tags.start);
    EXPECT_EQ(tags.duration, c.tags.duration);
    EXPECT_EQ(tags.mxf_start, c.tags.mxf_start);
    EXPECT_EQ(tags.timecode_track, c.tags.timecode_track);
    EXPECT_EQ(tags.time_reference, c.tags.time_reference);
    EXPECT_EQ(tags.sample_rate, c.tags.sample_rate);
  }
  fs::remove_all(folder);
}

// How each start counts and how long the picture is, from real files: an MXF track's rate,
// timebase and drop frame, the video track's own length, XMP's time format, Sony's XML in the
// clip and beside it, and AVCHD's timecode. A side file that is gone gives nothing.
TEST(ClipTags, ReadsHowEachStartCountsAndThePicturesLength) {
  // One level up from the folder of that clip, since the cases reach rates, sony and avchd from
  // the same root.
  const fs::path tests = fixture_folder("2997ndf.mxf").parent_path();
  const fs::path sidecar = tests / "sony" / "sidecar";
  using Text = std::optional<std::string>;
  struct Case {
    fs::path file;
    std::optional<fs::path> side;
    // A row may stop early, and what it leaves out must be absent from the tags. The lengths
    // follow from the rates: 30 frames at 29.97002997 last 1.001 seconds, as do 60 at 59.94 and 24
    // at 23.976, and the 2 seconds of long_sound.mov are 50 frames at 25.
    Text edit_rate, timebase, drop, picture, video, format = {}, sony = {}, sony_side = {},
                                                    avchd = {};
  } cases[] = {
      {tests / "rates" / "2997ndf.mxf",
       {},
       "29.97002997",
       "30",
       "False",
       "1.001000000001",
       "29.97002997"},
      {tests / "rates" / "long_sound.mov", {}, {}, {}, {}, "2", "25"},
      {tests / "rates" / "xmp_5994df.mov",
       {},
       {},
       {},
       {},
       "1.001",
       "59.9400599400599",
       "5994DropTimecode"},
      {tests / "sony" / "sony_5994df.mp4",
       {},
       {},
       {},
       {},
       "1.001",
       "59.9400599400599",
       {},
       "52023422"},
      {sidecar / "C0005.MP4",
       sidecar / "C0005M01.XML",
       {},
       {},
       {},
       "1.001",
       "23.976023976024",
       {},
       {},
       "00000010"},
      {sidecar / "C0005.MP4", sidecar / "gone M01.XML", {}, {}, {}, "1.001", "23.976023976024"},
      {tests / "avchd" / "avchd_2997df.MTS", {}, {}, {}, {}, {}, {}, {}, {}, {}, "01:29:21:67"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::optional<SideFile> side;
    // Without a side file the optional stays empty, and read_tags sends the clip's requests alone.
    // With the path that is gone, the read must still succeed and give the clip's own length and
    // rate.
    if (c.side) side = SideFile{*c.side, sidecar_request()};
    auto reply = read_tags(exiftool_place().program, clip_tag_requests(), c.file, side);
    ASSERT_TRUE(reply) << reply.error().reason;
    ClipTags tags = clip_tags(*reply);
    EXPECT_EQ(tags.mxf_edit_rate, c.edit_rate);
    EXPECT_EQ(tags.mxf_timebase, c.timebase);
    EXPECT_EQ(tags.mxf_drop, c.drop);
    EXPECT_EQ(tags.picture_duration, c.picture);
    EXPECT_EQ(tags.video_rate, c.video);
    EXPECT_EQ(tags.start_format, c.format);
    EXPECT_EQ(tags.sony_xml.value, c.sony);
    // The table inside the clip and the one beside it have fields of their own, so a value that
    // lands in the wrong one fails here.
    EXPECT_EQ(tags.sony_sidecar.value, c.sony_side);
    EXPECT_EQ(tags.avchd, c.avchd);
  }
  // The rest of Sony's table: the first change only, at frame 0.
  auto sony =
      read_tags(exiftool_place().program, clip_tag_requests(), tests / "sony" / "sony_5994df.mp4");
  ASSERT_TRUE(sony);
  // tc_fps alone does not tell the picture's rate: the same file has a video rate of 59.94, about
  // two frames for each of the 30 numbers counted in a second.
  const SonyTable table = clip_tags(*sony).sony_xml;
  EXPECT_EQ(table.frame_count, "0");
  EXPECT_EQ(table.tc_fps, "30");
  EXPECT_EQ(table.half_step, "true");
}

}  // namespace
