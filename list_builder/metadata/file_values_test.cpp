#include "file_values.h"

#include <gtest/gtest.h>

#include "camera_clips.h"

namespace fs = std::filesystem;

namespace {

// What ExifTool's tags say the file is, and so what is read of it.
struct Kind {
  bool video = false, timecode = false, stream = false, wave = false;
};

ClipTags tags_of(Kind kind) {
  ClipTags tags;
  tags.quicktime_video = kind.video;
  tags.timecode_track = kind.timecode;
  tags.transport_stream = kind.stream;
  tags.wave_sound = kind.wave;
  return tags;
}

// The movie's frames and its timecode's start come from one reading of the file, and agree with
// what each gives alone, edit lists and fragments too; the frame numbers are those of the
// labels ffmpeg was given, counted from midnight.
TEST(FileValues, ReadsTheFramesAndTheStartOfOneMovieTogether) {
  const struct {
    const char* file;
    std::int64_t frames;
    std::int64_t start;
  } cases[] = {
      {"tc_25.mov", 25, (62 * 60 + 3) * 25 + 4}, {"trimmed_30.mov", 15, 3600 * 30 + 15},
      {"empty_edit.mov", 90, 3601 * 30},         {"fragmented.mov", 37, 7200 * 25},
      {"fragmented.mp4", 37, 7200 * 25},
  };
  const FrameRate& rate = *frame_rate("25");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ClipTags tags = tags_of({.video = true, .timecode = true});
    add_file_values(tags, quicktime_folder() / c.file, rate);
    ASSERT_TRUE(tags.picture_frames && *tags.picture_frames) << tags.picture_frames->error();
    ASSERT_TRUE(tags.track_start && *tags.track_start) << tags.track_start->error();
    EXPECT_EQ((*tags.picture_frames)->frames, c.frames);
    EXPECT_EQ((*tags.track_start)->frame_number, c.start);
    EXPECT_FALSE(tags.sound_length);
  }
}

// Only what the tags ask for is read, and a file that cannot be opened gives every value asked
// for the reason.
TEST(FileValues, ReadsWhatTheTagsAskForAndSaysWhyTheFileCouldNotBeOpened) {
  const FrameRate& rate = *frame_rate("25");
  const struct {
    const char* what;
    fs::path file;
    Kind kind;
    bool frames, start, sound;  // which values are given
    std::string error;          // every value's, where the file cannot be read
  } cases[] = {
      {"a movie without a timecode track",
       quicktime_folder() / "tc_25.mov",
       {.video = true},
       true,
       false,
       false,
       ""},
      {"a timecode track, no video",
       quicktime_folder() / "tc_25.mov",
       {.timecode = true},
       false,
       true,
       false,
       ""},
      {"a sound roll", quicktime_folder() / "bwf.wav", {.wave = true}, false, false, true, ""},
      {"a stream",
       fixture_folder("avchd_25.MTS") / "avchd_25.MTS",
       {.stream = true},
       true,
       false,
       false,
       ""},
      {"nothing to read", quicktime_folder() / "missing.mov", {}, false, false, false, ""},
      {"missing",
       quicktime_folder() / "missing.wav",
       {.video = true, .timecode = true},
       true,
       true,
       true,
       "it could not be opened: No such file or directory"},
      {"a folder",
       quicktime_folder(),
       {.stream = true, .wave = true},
       true,
       false,
       true,
       "it is no longer a plain file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClipTags tags = tags_of(c.kind);
    add_file_values(tags, c.file, rate);
    ASSERT_EQ(tags.picture_frames.has_value(), c.frames);
    ASSERT_EQ(tags.track_start.has_value(), c.start);
    ASSERT_EQ(tags.sound_length.has_value(), c.sound);
    // Each value given is read, or carries the reason the file could not be.
    auto check = [&](const auto& value) {
      if (!value) return;
      if (c.error.empty()) {
        EXPECT_TRUE(*value) << value->error();
      } else {
        ASSERT_FALSE(*value);
        EXPECT_EQ(value->error(), c.error);
      }
    };
    check(tags.picture_frames);
    check(tags.track_start);
    check(tags.sound_length);
  }
}

}  // namespace
