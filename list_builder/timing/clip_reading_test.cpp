// How a clip's tags are read where the file leaves a choice: a sound roll's length from its
// samples, a label that drop frame skips, a timecode track whose byte disagrees with its rate.

#include <gtest/gtest.h>

#include "clip_timing.h"

namespace {

ClipTiming timed(const ClipTags& tags, std::string_view rate_text) {
  const FrameRate& rate = *frame_rate(rate_text);
  return clip_times(tags, rate, *make_handles(rate, "0"));
}

std::string source_in(const ClipTiming& timing) {
  return timing.times ? timecode_text(timing.times->newStartTC) : "no event";
}

// A second of sound at 8 kHz after a 10 KB coding history: ExifTool 12.57 gives the file's
// size over its bytes a second (1.666 s), 13.x the sound's; the samples give the sound's.
TEST(SoundLength, CountsTheFramesTheSamplesFillWhole) {
  const struct {
    std::uint64_t samples, sample_rate;
    std::string_view rate;
    std::int64_t frames;
  } cases[] = {
      {8000, 8000, "25", 25},
      {8000, 8000, "30", 30},
      // 29.97 frames: the last is not filled whole.
      {8000, 8000, "29.97", 29},
      {48048, 48000, "29.97", 30},
      {3840, 8000, "25", 12},
      // 1,000 s at 192 kHz: past 4 GiB in 8 channels of 24 bits.
      {192000000, 192000, "25", 25000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.samples) + " at " + std::string(c.rate));
    ClipTags tags{"01:00:00:00", "1.666", std::nullopt};
    tags.sound_length = SoundLength{c.samples, c.sample_rate};
    ClipTiming timing = timed(tags, c.rate);
    EXPECT_EQ(timing.frames, c.frames);
    EXPECT_EQ(timing.sound_problem, "");
  }
}

TEST(SoundLength, TakesExifToolsDurationWhereTheSamplesCannotBeCounted) {
  ClipTags tags{"01:00:00:00", "1.666", std::nullopt};
  tags.sound_length = std::unexpected("it is no WAVE file");
  ClipTiming timing = timed(tags, "25");
  EXPECT_EQ(timing.frames, 42);
  EXPECT_EQ(timing.sound_problem, "it is no WAVE file");
  // A length of a day or more is still refused.
  tags.sound_length = SoundLength{86400ull * 48000, 48000};
  EXPECT_EQ(timed(tags, "25").issue, ClipIssue::too_long);
}

// Every source of a label reads one that drop frame skips as the next label the clock shows,
// and says so; a label that drop frame does not skip is read as it stands.
TEST(SkippedLabel, IsReadAsTheNextLabelShownFromEverySource) {
  const struct {
    const char* what;
    std::string_view rate;
    void (*set)(ClipTags&);
    std::string_view source_in;
    std::optional<std::string> skipped;  // the label and what it was read as
  } cases[] = {
      {"XMP with a drop-frame format", "29.97",
       [](ClipTags& t) {
         t.start = "01:01:00;00";
         t.start_format = "2997DropTimecode";
       },
       "01:01:00;02", "01:01:00;00 01:01:00;02"},
      {"the same in a 30 list", "30",
       [](ClipTags& t) {
         t.start = "01:01:00;00";
         t.start_format = "2997DropTimecode";
       },
       "01:00:56:12", "01:01:00;00 01:01:00;02"},
      {"XMP without a format in a drop-frame list", "29.97",
       [](ClipTags& t) { t.start = "01:01:00:01"; }, "01:01:00;02", "01:01:00;01 01:01:00;02"},
      {"XMP at 59.94", "59.94", [](ClipTags& t) { t.start = "01:01:00;03"; }, "01:01:00;04",
       "01:01:00;03 01:01:00;04"},
      {"XMP at a tenth minute, which drop frame keeps", "29.97",
       [](ClipTags& t) { t.start = "01:10:00;00"; }, "01:10:00;00", std::nullopt},
      {"XMP without a format in a list without drop frame", "30",
       [](ClipTags& t) { t.start = "01:01:00:00"; }, "01:01:00:00", std::nullopt},
      {"AVCHD with its drop-frame flag", "29.97", [](ClipTags& t) { t.avchd = "01:01:00:40"; },
       "01:01:00;02", "01:01:00;00 01:01:00;02"},
      {"AVCHD without it in a drop-frame list", "29.97",
       [](ClipTags& t) { t.avchd = "01:01:00:00"; }, "01:01:00;02", "01:01:00;00 01:01:00;02"},
      {"Sony", "29.97",
       [](ClipTags& t) {
         t.sony_xml = {"0", "40000101", "30", "false"};
       },
       "01:01:00;02", "01:01:00;00 01:01:00;02"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClipTags tags{std::nullopt, "1", std::nullopt};
    c.set(tags);
    ClipTiming timing = timed(tags, c.rate);
    EXPECT_EQ(source_in(timing), c.source_in);
    ASSERT_EQ(timing.skipped_label.has_value(), c.skipped.has_value());
    if (!timing.skipped_label) continue;
    EXPECT_EQ(label_text(timing.skipped_label->label, true) + " " +
                  label_text(timing.skipped_label->read_as, true),
              *c.skipped);
  }
}

// A 29.97 track whose byte says 29 counts at 30 without a word; one whose byte says 25 is named.
TEST(TrackRateByte, IsNamedWhereItDisagreesWithTheTrack) {
  ClipTags tags{std::nullopt, "1", std::nullopt};
  tags.timecode_track = true;
  tags.track_start = TrackTimecode{2100244, 90000, 3003, 29, false};
  ClipTiming timing = timed(tags, "30");
  EXPECT_EQ(source_in(timing), "19:26:48:04");
  EXPECT_FALSE(timing.disagreeing_byte);
  tags.track_start = TrackTimecode{2100244, 90000, 3003, 25, false};
  timing = timed(tags, "30");
  EXPECT_EQ(source_in(timing), "19:26:48:04");
  ASSERT_TRUE(timing.disagreeing_byte);
  EXPECT_EQ(timing.disagreeing_byte->byte, 25u);
  EXPECT_EQ(timing.disagreeing_byte->fps, 30);
}

}  // namespace
