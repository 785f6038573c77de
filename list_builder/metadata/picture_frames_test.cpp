#include "picture_frames.h"

#include <gtest/gtest.h>

#include "camera_clips.h"
#include "transport_stream.h"

namespace fs = std::filesystem;

namespace {

// Reads the frames of a committed clip, as a QuickTime movie or as a transport stream.
std::expected<PictureFrames, std::string> frames_of(const std::string& name) {
  std::expected<PictureFrames, std::string> frames = std::unexpected(std::string("not opened"));
  auto opened = with_clip_bytes(fixture_folder(name) / name, [&](const ClipBytes& clip) {
    frames = name.ends_with(".MTS") ? transport_stream_frames(clip) : quicktime_picture_frames(clip);
  });
  EXPECT_TRUE(opened);
  return frames;
}

// Each length is ffprobe's frame count of the clip (make_fixtures checks it).
TEST(PictureFrames, CountsTheFramesEachFixtureShows) {
  struct Case {
    const char* file;
    std::int64_t frames;
    TrueRate rate;
  } cases[] = {
      {"tc_25.mov", 25, {25, 1}},
      {"tc_2398.mov", 24, {24000, 1001}},
      {"tc_2997df.mp4", 30, {30000, 1001}},
      {"tc_5994df.mov", 60, {60000, 1001}},
      // Edit lists: a cut at 0.5 s, and an empty edit of a second before 90 frames.
      {"trimmed_30.mov", 15, {30, 1}},
      {"trimmed_25.mov", 12, {25, 1}},
      {"empty_edit.mov", 90, {30, 1}},
      // Every sample in the fragments after an empty movie box.
      {"fragmented.mp4", 37, {25, 1}},
      {"fragmented.mov", 37, {25, 1}},
      // AVCHD, without B-frames and with them.
      {"avchd_25.MTS", 25, {25, 1}},
      {"avchd_2997df.MTS", 30, {30000, 1001}},
      {"avchd_2398.MTS", 37, {24000, 1001}},
      {"avchd_2398_bframes.MTS", 40, {24000, 1001}},
      {"avchd_25_bframes.MTS", 40, {25, 1}},
      {"avchd_2997df_bframes.MTS", 40, {30000, 1001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto frames = frames_of(c.file);
    ASSERT_TRUE(frames) << frames.error();
    EXPECT_EQ(frames->frames, c.frames);
    EXPECT_EQ(frames->rate.num * c.rate.den, frames->rate.den * c.rate.num);
  }
}

}  // namespace
