#include "file_values_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FileValuesText, GivesBackWhatTheFileGave) {
  ClipTags full;
  full.picture_frames = PictureFrames{90, {30000, 1001}};
  full.track_start = TrackTimecode{2158200, 30000, 1001, 29, true};
  full.sound_length = SoundLength{(1ULL << 63) + 5, 48000};  // past what a signed count holds
  full.time_reference = "2073600000";
  full.sample_rate = "48000";
  // A spanned RED clip: a file whose header gives no start, one whose start is empty.
  full.red_segments = std::vector<RedSegment>{{240, "01:00:00:00"}, {120, std::nullopt}, {7, ""}};
  ClipTags errors;
  errors.picture_frames = std::unexpected(std::string("it has no video track"));
  errors.track_start = std::unexpected(std::string("its 'stsd' box\nruns past its end"));
  errors.sound_length = std::unexpected(std::string("it could not be opened: Permission denied"));
  errors.red_segments = std::unexpected(std::string("A_002.R3D, a file of the clip: no end block"));
  for (const ClipTags& tags : {full, errors, ClipTags{}}) {
    ClipTags taken;
    taken.duration = "10.0";  // ExifTool's, kept
    ASSERT_TRUE(take_file_values(file_values_text(tags), taken)) << file_values_text(tags);
    EXPECT_EQ(file_values_text(taken), file_values_text(tags));
    EXPECT_EQ(taken.duration, "10.0");
  }
  ClipTags taken;
  ASSERT_TRUE(take_file_values(file_values_text(errors), taken));
  EXPECT_EQ(taken.track_start->error(), "its 'stsd' box runs past its end");
}

// What a reading process that ended halfway leaves, or that is no such text, changes nothing.
TEST(FileValuesText, TakesNothingFromATextCutShortOrWrong) {
  ClipTags tags;
  tags.picture_frames = PictureFrames{90, {30, 1}};
  const std::string whole = file_values_text(tags);
  const char* wrong[] = {
      "",
      "frames ok 90 30 1\n",  // no end: the process ended before it
      "frames ok 90 30\nend\n",
      "frames ok 90 30 1 7\nend\n",
      "frames ok 90 x 1\nend\n",
      "frames maybe\nend\n",
      "shape ok 1\nend\n",
      "end\nframes ok 90 30 1\n",
      "reference\nend\n",
      "segment\nend\n",
      "segment x\nend\n",
      "segment 5x\nend\n",
      "red error no end block\nsegment 5\nend\n",
      "red ok 5\nend\n",
  };
  for (std::string text : wrong) {
    ClipTags taken;
    taken.duration = "1.0";
    EXPECT_FALSE(take_file_values(text, taken)) << text;
    EXPECT_FALSE(taken.picture_frames.has_value()) << text;
  }
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    ClipTags taken;
    EXPECT_FALSE(take_file_values(whole.substr(0, cut), taken)) << cut;
  }
}

// A request names the reads by their flags and the files by paths of any byte but NUL.
TEST(FileValuesText, GivesBackARequest) {
  FileRequest red{{.red = true}, "/card/A001_C001_001.R3D", {"/card/A001_C001_002.R3D"}};
  FileRequest odd{
      {.movie_frames = true, .track_start = true, .sound = true, .time_reference = true},
      "/card/a \"clip\"\nwith a line end.mov"};
  FileRequest stream{{.stream_frames = true}, "/card/00000.MTS"};
  for (const FileRequest& request : {red, odd, stream}) {
    std::optional<FileRequest> taken = take_file_request(file_request_text(request));
    ASSERT_TRUE(taken) << file_request_text(request);
    EXPECT_EQ(file_request_text(*taken), file_request_text(request));
    EXPECT_EQ(taken->file, request.file);
    EXPECT_EQ(taken->more, request.more);
  }
  using namespace std::string_literals;
  for (std::string wrong : {""s, "100000\0"s, "10000\0/a\0"s, "1000002\0/a\0"s, "100000\0/a"s,
                            "100000\0/a\0\0"s, "100000\0\0/a\0"s}) {
    EXPECT_FALSE(take_file_request(wrong)) << wrong;
  }
}

}  // namespace
