#include <gtest/gtest.h>

#include "box_bytes.h"
#include "camera_clips.h"
#include "memory_clip.h"
#include "quicktime_clip.h"
#include "read_file.h"
#include "transport_stream.h"

namespace fs = std::filesystem;

namespace {

std::expected<PictureFrames, std::string> movie_frames(const ClipBytes& clip) {
  return *read_quicktime_values(clip, true, false).picture_frames;
}

// Reads the frames of a committed clip, as a QuickTime movie or as a transport stream.
std::expected<PictureFrames, std::string> frames_of(const std::string& name) {
  return read_clip_file(fixture_folder(name) / name,
                        name.ends_with(".MTS") ? transport_stream_frames : movie_frames);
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

namespace {

std::expected<PictureFrames, std::string> frames_in(const std::string& bytes) {
  return movie_frames(memory_clip(bytes));
}

// A movie of one video track built box by box: samples one unit long at 25 units a second,
// each shown `offsets[i]` after its decode time, and an edit list of {duration in the movie's
// units, media time}.
struct TestMovie {
  std::uint32_t movie_scale = 25;
  std::uint32_t samples = 10;
  std::vector<std::uint32_t> offsets = {};
  std::vector<std::pair<std::uint32_t, std::int32_t>> edits = {};
};

// The 32-bit size of the box at `at`.
std::uint64_t big_endian_size(const std::string& bytes, std::size_t at) {
  std::uint64_t n = 0;
  for (std::size_t i = at; i < at + 4; ++i) n = n << 8 | static_cast<std::uint8_t>(bytes[i]);
  return n;
}

std::string full_box(const std::string& type, const std::string& body) {
  return box_bytes(type, big_endian_bytes(0, 4) + body);
}

std::string movie_bytes(const TestMovie& m) {
  std::string elst = big_endian_bytes(m.edits.size(), 4);
  for (auto [duration, media] : m.edits)
    elst += big_endian_bytes(duration, 4) + big_endian_bytes(static_cast<std::uint32_t>(media), 4) +
            big_endian_bytes(0x10000, 4);
  std::string ctts = big_endian_bytes(m.offsets.size(), 4);
  for (std::uint32_t offset : m.offsets)
    ctts += big_endian_bytes(1, 4) + big_endian_bytes(offset, 4);
  const std::string stbl =
      full_box("stts",
               big_endian_bytes(1, 4) + big_endian_bytes(m.samples, 4) + big_endian_bytes(1, 4)) +
      (m.offsets.empty() ? "" : full_box("ctts", ctts));
  const std::string mdia =
      full_box("mdhd", big_endian_bytes(0, 8) + big_endian_bytes(25, 4) + big_endian_bytes(0, 8)) +
      full_box("hdlr", big_endian_bytes(0, 4) + "vide" + big_endian_bytes(0, 12)) +
      box_bytes("minf", box_bytes("stbl", stbl));
  const std::string trak =
      box_bytes("trak", full_box("tkhd", big_endian_bytes(0, 8) + big_endian_bytes(1, 4)) +
                            (m.edits.empty() ? "" : box_bytes("edts", full_box("elst", elst))) +
                            box_bytes("mdia", mdia));
  return box_bytes("moov",
                   full_box("mvhd", big_endian_bytes(0, 8) + big_endian_bytes(m.movie_scale, 4) +
                                        big_endian_bytes(0, 4)) +
                       trak);
}

TEST(PictureFrames, CountsTheFramesWhoseTimesLieInsideTheEdits) {
  // I P B B P B: shown at 1, 4, 2, 3, 6, 5 after a delay of one frame.
  const std::vector<std::uint32_t> reordered = {1, 3, 0, 0, 2, 0};
  struct Case {
    const char* what;
    TestMovie movie;
    std::int64_t frames;
  } cases[] = {
      {"no edit list", {}, 10},
      {"one edit of the whole media", {25, 10, {}, {{10, 0}}}, 10},
      {"an empty edit first", {25, 10, {}, {{5, -1}, {10, 0}}}, 10},
      {"a cut from the fourth frame", {25, 10, {}, {{4, 3}}}, 4},
      {"two cuts", {25, 10, {}, {{2, 0}, {3, 7}}}, 5},
      {"an edit past the media's end", {25, 10, {}, {{20, 5}}}, 5},
      {"a delay of two frames skipped", {25, 10, std::vector<std::uint32_t>(10, 2), {{10, 2}}}, 10},
      {"B-frames", {25, 6, reordered, {{6, 1}}}, 6},
      {"B-frames cut to the first three shown", {25, 6, reordered, {{3, 1}}}, 3},
      // 0.4 s is 10 frames; 0.42 s is 10.5, and the eleventh frame starts inside it.
      {"in milliseconds", {1000, 10, {}, {{400, 0}}}, 10},
      {"in milliseconds, rounded up", {1000, 12, {}, {{420, 0}}}, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto frames = frames_in(movie_bytes(c.movie));
    ASSERT_TRUE(frames) << frames.error();
    EXPECT_EQ(frames->frames, c.frames);
  }
}

// A fragmented recording cut off anywhere counts the frames whose bytes are in the file, never
// more, and more the more of it there is.
TEST(PictureFrames, EveryCutOfAFragmentedClipCountsWhatItHolds) {
  const std::string whole = read_file(quicktime_folder() / "fragmented.mp4");
  const std::size_t movie_end = whole.find("moof") - 4;
  std::int64_t before = 0;
  for (std::size_t size = movie_end; size <= whole.size(); ++size) {
    auto frames = frames_in(whole.substr(0, size));
    ASSERT_TRUE(frames) << "cut at " << size << ": " << frames.error();
    EXPECT_GE(frames->frames, before) << "cut at " << size;
    EXPECT_LE(frames->frames, 37) << "cut at " << size;
    before = frames->frames;
  }
  EXPECT_EQ(before, 37);
}

// Where a fragment cannot be read, the fragments' length that the movie gives ('mehd'): 1.48 s,
// 37 frames at the 25 a second of the first fragment's samples.
TEST(PictureFrames, TakesTheFragmentsLengthWhereAFragmentIsDamaged) {
  std::string clip = read_file(quicktime_folder() / "fragmented.mp4");
  const std::size_t extends = clip.find("mvex") - 4, movie = clip.find("moov") - 4;
  for (std::size_t box : {movie, extends})
    clip.replace(box, 4, big_endian_bytes(big_endian_size(clip, box) + 16, 4));
  clip.insert(extends + 8, full_box("mehd", big_endian_bytes(1480, 4)));
  // The last fragment's run names more samples than it holds.
  clip.replace(clip.rfind("trun") + 8, 4, big_endian_bytes(0x7fffffff, 4));
  auto frames = frames_in(clip);
  ASSERT_TRUE(frames) << frames.error();
  EXPECT_EQ(frames->frames, 37);
  EXPECT_EQ(frames->rate.num, 25);
  clip.replace(clip.find("mehd"), 4, "free");
  frames = frames_in(clip);
  ASSERT_FALSE(frames);
  EXPECT_EQ(frames.error(), "its fragments' sample tables are damaged");
}

TEST(PictureFrames, SaysWhyAMovieGivesNoCount) {
  TestMovie long_list;
  long_list.edits.assign(65, {1, 0});
  std::string damaged = movie_bytes({25, 10, {}, {{10, 0}}});
  damaged.replace(damaged.find("elst") + 8, 4, big_endian_bytes(2, 4));
  struct Case {
    const char* what;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"an edit list of 65 edits", movie_bytes(long_list), "its edit list is too long"},
      {"an edit list that names more edits than it holds", damaged, "its edit list is damaged"},
      {"no video track", box_bytes("moov", ""), "it has no video track"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto frames = frames_in(c.bytes);
    ASSERT_FALSE(frames);
    EXPECT_EQ(frames.error(), c.error);
  }
}

}  // namespace
