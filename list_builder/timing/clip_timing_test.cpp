#include "clip_timing.h"

#include <gtest/gtest.h>

#include "record_day.h"

namespace {

struct TimingCase {
  std::string_view rate;
  std::optional<std::string> start, duration;
  std::string_view handles;
  std::string_view event;  // source in, source out, record in, record out; empty for none
  ClipIssue issue;
  std::optional<std::string> mxf_start = std::nullopt;  // MXF:StartTimecode, in seconds
};

const TimingCase kCases[] = {
    {"24", "01:00:00:00", "10", "12", "01:00:00:12 01:00:09:12 01:00:00:00 01:00:09:00",
     ClipIssue::none},
    // Drop frame: the source in steps over the labels that 00:01:00 skips.
    {"29.97", "00:00:59;28", "10.01", "15", "00:01:00;15 00:01:09;15 01:00:00;00 01:00:09;00",
     ClipIssue::none},
    {"23.98", "14:23:05:10", "10.01", "0", "14:23:05:10 14:23:15:10 01:00:00:00 01:00:10:00",
     ClipIssue::none},
    {"25", "10:00:00:00", "4", "24", "10:00:00:24 10:00:03:01 01:00:00:00 01:00:02:02",
     ClipIssue::none},
    {"59.94", "00:09:59;58", "1", "2", "00:10:00;00 00:10:00;56 01:00:00;00 01:00:00;56",
     ClipIssue::none},
    // A source that runs past midnight keeps going from 00:00:00:00.
    {"24", "23:59:59:00", "2", "0", "23:59:59:00 00:00:01:00 01:00:00:00 01:00:02:00",
     ClipIssue::none},
    // Two handles take exactly the clip's 48 frames; one frame more leaves a one-frame event.
    {"24", "01:00:00:00", "2", "24", "", ClipIssue::too_short},
    {"24", "01:00:00:00", "2.05", "24", "01:00:01:00 01:00:01:01 01:00:00:00 01:00:00:01",
     ClipIssue::none},
    {"24", std::nullopt, "10", "12", "00:00:00:12 00:00:09:12 01:00:00:00 01:00:09:00",
     ClipIssue::no_start},
    {"24", "yesterday", "10", "12", "00:00:00:12 00:00:09:12 01:00:00:00 01:00:09:00",
     ClipIssue::bad_start},
    {"24", "01:00:00:00", std::nullopt, "12", "", ClipIssue::no_length},
    {"24", "01:00:00:00", "", "12", "", ClipIssue::no_length},
    {"24", "01:00:00:00", "0", "0", "", ClipIssue::too_short},
    // Labels that no clock shows are unreadable, not carried into the next field; the last
    // label of each field is read.
    {"25", "00:60:00:00", "1", "0", "00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00",
     ClipIssue::bad_start},
    {"25", "00:00:60:00", "1", "0", "00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00",
     ClipIssue::bad_start},
    {"25", "24:00:00:00", "1", "0", "00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00",
     ClipIssue::bad_start},
    {"25", "01:00:00:25", "1", "0", "00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00",
     ClipIssue::bad_start},
    {"29.97", "01:00:00;30", "1", "0", "00:00:00;00 00:00:01;00 01:00:00;00 01:00:01;00",
     ClipIssue::bad_start},
    {"25", "23:59:59:24", "1", "0", "23:59:59:24 00:00:00:24 01:00:00:00 01:00:01:00",
     ClipIssue::none},
    {"59.94", "00:00:00;59", "1", "0", "00:00:00;59 00:00:01;59 01:00:00;00 01:00:01;00",
     ClipIssue::none},
    // An event longer than an hour runs on past 02:00:00:00 until the record day places it; one
    // of a day could not be placed at all.
    {"25", "00:00:00:00", "3700", "0", "00:00:00:00 01:01:40:00 01:00:00:00 02:01:40:00",
     ClipIssue::none},
    {"25", "00:00:00:00", "86399.96", "0", "00:00:00:00 23:59:59:24 01:00:00:00 00:59:59:24",
     ClipIssue::none},
    {"25", "00:00:00:00", "86400", "0", "", ClipIssue::too_long},
    // Without the XMP tag, the MXF file's start in seconds, to the nearest frame at the rate.
    {"25", std::nullopt, "1", "0", "01:02:03:04 01:02:04:04 01:00:00:00 01:00:01:00",
     ClipIssue::own_start, "3723.16"},
    {"29.97", std::nullopt, "1.001", "0", "01:02:03;04 01:02:04;04 01:00:00;00 01:00:01;00",
     ClipIssue::own_start, "3723.1194"},
    // ExifTool divides by an edit rate of ten digits: 13:01:00;02 and 23:09:00;04 come out a
    // billionth of a frame off.
    {"29.97", std::nullopt, "1.001000000001", "0",
     "13:01:00;02 13:01:01;02 01:00:00;00 01:00:01;00", ClipIssue::own_start, "46860.0132000469"},
    {"59.94", std::nullopt, "1.001000000001", "2",
     "23:09:00;06 23:09:01;02 01:00:00;00 01:00:00;56", ClipIssue::own_start, "83339.9233334167"},
    // 01:02:03;04 at 29.97 drop frame is 93077.985 frames at 25.
    {"25", std::nullopt, "1", "0", "01:02:03:03 01:02:04:03 01:00:00:00 01:00:01:00",
     ClipIssue::own_start, "3723.1194"},
    // A readable XMP value wins; an unreadable one gives way to the MXF start.
    {"25", "10:00:00:00", "1", "0", "10:00:00:00 10:00:01:00 01:00:00:00 01:00:01:00",
     ClipIssue::none, "3723.16"},
    {"25", "yesterday", "1", "0", "01:02:03:04 01:02:04:04 01:00:00:00 01:00:01:00",
     ClipIssue::bad_start_own, "3723.16"},
    {"25", std::nullopt, "1", "0", "00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00",
     ClipIssue::bad_start, "-3723.16"},
    {"25", "yesterday", "1", "0", "00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00",
     ClipIssue::bad_start, "1e+20"},
    {"25", std::nullopt, "1", "13", "", ClipIssue::too_short, "3723.16"},
};

std::string texts(const EventTimes& t) {
  return timecode_text(t.newStartTC) + " " + timecode_text(t.newEndTC) + " " +
         timecode_text(t.recTCIN) + " " + timecode_text(t.recTCOUT);
}

TEST(ClipTiming, TrimsTheHandlesAndStartsTheRecordSideAtHourOne) {
  for (const TimingCase& c : kCases) {
    SCOPED_TRACE(std::string(c.rate) + " start " + c.start.value_or("none") + " MXF start " +
                 c.mxf_start.value_or("none") + " duration " + c.duration.value_or("none") +
                 " handles " + std::string(c.handles));
    const FrameRate& rate = *frame_rate(c.rate);
    Timecode handles = *make_handles(rate, c.handles);
    ClipTiming timing = clip_times({c.start, c.duration, c.mxf_start}, rate, handles);
    EXPECT_EQ(timing.issue, c.issue);
    ASSERT_EQ(timing.times.has_value(), !c.event.empty());
    if (!timing.times) continue;
    EXPECT_EQ(texts(*timing.times), c.event);
    // The record side is as long as the trimmed source.
    EXPECT_EQ(timing.times->newEndTC.number - timing.times->newStartTC.number,
              timing.times->recTCOUT.number - timing.times->recTCIN.number);
  }
}

// The file's own starts where there is no readable XMP one: MXF, then the timecode track, then
// the Broadcast WAV time reference.
TEST(ClipTiming, TakesTheFilesOwnStartInOrder) {
  const TrackTimecode track{93079, 25, 1, 25, false};  // 01:02:03:04 at 25
  const std::expected<TrackTimecode, std::string> unread = std::unexpected("the file is cut short");
  auto tags = [](std::optional<std::string> xmp, std::optional<std::string> mxf,
                 std::optional<std::expected<TrackTimecode, std::string>> track_start,
                 std::optional<std::string> reference, std::optional<std::string> sample_rate) {
    ClipTags t{xmp, "1", mxf};
    t.timecode_track = track_start.has_value();
    t.track_start = track_start;
    t.time_reference = reference;
    t.sample_rate = sample_rate;
    return t;
  };
  struct Case {
    const char* what;
    std::string_view rate;
    ClipTags tags;
    std::string_view source_in;
    ClipIssue issue;
    StartFrom from;
  } cases[] = {
      {"XMP first", "25", tags("10:00:00:00", "7", track, "48000", "48000"), "10:00:00:00",
       ClipIssue::none, StartFrom::xmp},
      {"MXF before the track", "25", tags({}, "7", track, {}, {}), "00:00:07:00",
       ClipIssue::own_start, StartFrom::mxf},
      {"the track", "25", tags({}, {}, track, "48000", "48000"), "01:02:03:04",
       ClipIssue::own_start, StartFrom::timecode_track},
      // 93079 frames of 1/25 s are 111583.2 frames at 29.97: 01:02:03;04 is frame 111582.
      {"the track at another rate", "29.97", tags({}, {}, track, {}, {}), "01:02:03;05",
       ClipIssue::own_start, StartFrom::timecode_track},
      {"a 25 fps track listed at 50", "50", tags({}, {}, track, {}, {}), "01:02:03:08",
       ClipIssue::own_start, StartFrom::timecode_track},
      {"the track behind an unreadable XMP value", "25", tags("soon", {}, track, {}, {}),
       "01:02:03:04", ClipIssue::bad_start_own, StartFrom::timecode_track},
      // 23:59:59:23 at 23.976 is past a day of real time, but a clock of its own counting
      // shows it.
      {"a 23.976 track just before midnight", "24",
       tags({}, {}, TrackTimecode{2073599, 24000, 1001, 24, false}, {}, {}), "23:59:59:23",
       ClipIssue::own_start, StartFrom::timecode_track},
      {"a track at a day wraps", "25",
       tags({}, {}, TrackTimecode{86400 * 25, 25, 1, 25, false}, {}, {}), "00:00:00:00",
       ClipIssue::own_start, StartFrom::timecode_track},
      {"an unreadable track", "25", tags({}, {}, unread, {}, {}), "00:00:00:00",
       ClipIssue::bad_track, StartFrom::nothing},
      {"a track no clock counts", "25",
       tags({}, {}, TrackTimecode{0, 25, 1, 25, true}, "172800000", "48000"), "01:00:00:00",
       ClipIssue::own_start, StartFrom::time_reference},
      // One hour and 1,920 samples: one frame at 25.
      {"a time reference", "25", tags({}, {}, {}, "172801920", "48000"), "01:00:00:01",
       ClipIssue::own_start, StartFrom::time_reference},
      {"a time reference at 23.98", "23.98", tags({}, {}, {}, "172800000", "48000"), "00:59:56:10",
       ClipIssue::own_start, StartFrom::time_reference},
      {"no sample rate", "25", tags({}, {}, {}, "172800000", "0"), "00:00:00:00",
       ClipIssue::bad_start, StartFrom::nothing},
      // A day and 2 s, without iXML, wraps round the clock as with it. 23:59:59:00 at 23.976
      // is 86,485.398 s after midnight: listed at 23.98 it is its own count again.
      {"a time reference past a day", "25", tags({}, {}, {}, "4147296000", "48000"), "00:00:02:00",
       ClipIssue::own_start, StartFrom::time_reference},
      {"a 23.976 recorder's last second", "23.98", tags({}, {}, {}, "691883192", "8000"),
       "23:59:59:00", ClipIssue::own_start, StartFrom::time_reference},
      {"no time reference", "25", tags({}, {}, {}, {}, "48000"), "00:00:00:00", ClipIssue::no_start,
       StartFrom::nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FrameRate& rate = *frame_rate(c.rate);
    ClipTiming timing = clip_times(c.tags, rate, *make_handles(rate, "0"));
    ASSERT_TRUE(timing.times);
    EXPECT_EQ(timecode_text(timing.times->newStartTC), c.source_in);
    EXPECT_EQ(timing.issue, c.issue);
    EXPECT_EQ(timing.from, c.from);
  }
  EXPECT_EQ(clip_times(tags({}, {}, unread, {}, {}), *frame_rate("25"),
                       *make_handles(*frame_rate("25"), "0"))
                .problem,
            "the file is cut short");
}

TEST(ClipTiming, ReadsTheTrackOnlyWhereNothingElseGivesTheStart) {
  const FrameRate& rate = *frame_rate("25");
  ClipTags tags;
  tags.timecode_track = true;
  EXPECT_TRUE(wants_track_start(tags, rate));
  tags.start = "soon";
  EXPECT_TRUE(wants_track_start(tags, rate));
  tags.start = "01:00:00:00";
  EXPECT_FALSE(wants_track_start(tags, rate));
  tags.start.reset();
  tags.mxf_start = "3600";
  EXPECT_FALSE(wants_track_start(tags, rate));
  tags.mxf_start.reset();
  tags.timecode_track = false;
  EXPECT_FALSE(wants_track_start(tags, rate));
}

TEST(ClipTiming, EqualClipsGetEqualSourcesAndRecordInsAnHourApart) {
  const FrameRate& rate = *frame_rate("25");
  Timecode handles = *make_handles(rate, "5");
  ClipTags tags{"09:30:00:00", "8", std::nullopt};
  RecordDay day(rate);
  EventTimes first = *day.place(*clip_times(tags, rate, handles).times, 1);
  EventTimes second = *day.place(*clip_times(tags, rate, handles).times, 2);
  EXPECT_EQ(texts(first).substr(0, 23), texts(second).substr(0, 23));
  EXPECT_EQ(second.recTCIN.number - first.recTCIN.number, 3600 * 25);
}

TEST(ClipTiming, HandlesAreAWholeNumberOfFrames) {
  const FrameRate& rate = *frame_rate("24");
  EXPECT_EQ(make_handles(rate, "12")->number, 13);  // the label 00:00:00:12
  EXPECT_EQ(make_handles(rate, "0")->number, 1);
  EXPECT_EQ(make_handles(rate, "48")->number, 49);
  for (std::string_view bad : {"", "abc", "-3", "1.5", " 12", "12 ", "1:00"})
    EXPECT_FALSE(make_handles(rate, bad)) << '"' << bad << '"';
}

}  // namespace

namespace {

// A clip whose start each of the later sources give, in the order they win: the timecode
// track, Sony's embedded XML, its sidecar, AVCHD, then the Broadcast WAV time reference.
ClipTags every_late_source() {
  ClipTags t{std::nullopt, "1", std::nullopt};
  t.timecode_track = true;
  t.track_start = TrackTimecode{1080000, 30000, 1001, 30, false};  // 10:00:00:00
  t.sony_xml = {"0", "67212901", "30", "false"};                   // 01:29:21;27
  t.sony_sidecar = {"0", "12452314", "25", "false"};               // 14:23:45:12
  t.avchd = "02:00:00:00";
  t.time_reference = "172800000";  // 01:00:00:00 at 48 kHz
  t.sample_rate = "48000";
  return t;
}

TEST(ClipTiming, TakesEachLaterSourceWhereThoseBeforeItAreMissing) {
  const struct {
    const char* what;
    std::string_view rate;
    void (*drop)(ClipTags&);
    std::string_view source_in;
    StartFrom from;
  } cases[] = {
      {"the track before Sony", "30", [](ClipTags&) {}, "10:00:00:00", StartFrom::timecode_track},
      {"the same count in a drop-frame list", "29.97", [](ClipTags&) {}, "10:00:36;00",
       StartFrom::timecode_track},
      {"Sony's embedded XML", "29.97", [](ClipTags& t) { t.track_start.reset(); }, "01:29:21;27",
       StartFrom::sony},
      {"the sidecar", "25",
       [](ClipTags& t) {
         t.track_start.reset();
         t.sony_xml = {};
       },
       "14:23:45:12", StartFrom::sony},
      {"an entry not at the clip's first frame is no start", "25",
       [](ClipTags& t) {
         t.track_start.reset();
         t.sony_xml.frame_count = "25";
         t.sony_sidecar = {};
       },
       "02:00:00:00", StartFrom::avchd},
      {"AVCHD without drop frame, a label at the list's rate", "25",
       [](ClipTags& t) {
         t.track_start.reset();
         t.sony_xml = t.sony_sidecar = {};
       },
       "02:00:00:00", StartFrom::avchd},
      // 01:29:21;27 at 29.97 drop frame is frame 160,695: in a 30 list, 01:29:16:15.
      {"AVCHD with drop frame, a count at 29.97", "30",
       [](ClipTags& t) {
         t.track_start.reset();
         t.sony_xml = t.sony_sidecar = {};
         t.avchd = "01:29:21:67";
       },
       "01:29:16:15", StartFrom::avchd},
      {"an unreadable AVCHD label", "25",
       [](ClipTags& t) {
         t.track_start.reset();
         t.sony_xml = t.sony_sidecar = {};
         t.avchd = "01:29:2G:67";
       },
       "01:00:00:00", StartFrom::time_reference},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClipTags tags = every_late_source();
    c.drop(tags);
    const FrameRate& rate = *frame_rate(c.rate);
    ClipTiming timing = clip_times(tags, rate, *make_handles(rate, "0"));
    ASSERT_TRUE(timing.times);
    EXPECT_EQ(timecode_text(timing.times->newStartTC), c.source_in);
    EXPECT_EQ(timing.from, c.from);
    EXPECT_EQ(timing.issue, ClipIssue::own_start);
  }
}

// The XMP label in the counting its time format names; without one, at the list's rate.
TEST(ClipTiming, ReadsAnXmpLabelInItsTimeFormat) {
  const struct {
    const char* start;
    std::optional<std::string> format;
    std::string_view rate;
    std::string_view source_in;
    ClipIssue issue;
  } cases[] = {
      {"10:00:00:00", "2997NonDropTimecode", "29.97", "10:00:36;00", ClipIssue::none},
      {"10:00:00:00", "2997NonDropTimecode", "30", "10:00:00:00", ClipIssue::none},
      {"10:00:00:00", std::nullopt, "29.97", "10:00:00;00", ClipIssue::none},
      {"10:00:00:00", "23976Timecode", "24", "10:00:00:00", ClipIssue::none},
      {"01:02:03:04", "25Timecode", "50", "01:02:03:08", ClipIssue::none},
      {"10:00:00:00", "a format of its own", "25", "10:00:00:00", ClipIssue::none},
      // Frame 29 is no label at 25.
      {"10:00:00:29", "25Timecode", "30", "00:00:00:00", ClipIssue::bad_start},
      // A label that drop frame skips is the next label shown, in any list.
      {"00:01:00;00", "2997DropTimecode", "30", "00:01:00:00", ClipIssue::none},
      {"00:01:00;00", "2997DropTimecode", "29.97", "00:01:00;02", ClipIssue::none},
      {"01:01:00;01", std::nullopt, "29.97", "01:01:00;02", ClipIssue::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.format.value_or("none") + " " +
                 std::string(c.rate));
    ClipTags tags{c.start, "1", std::nullopt};
    tags.start_format = c.format;
    const FrameRate& rate = *frame_rate(c.rate);
    ClipTiming timing = clip_times(tags, rate, *make_handles(rate, "0"));
    ASSERT_TRUE(timing.times);
    EXPECT_EQ(timecode_text(timing.times->newStartTC), c.source_in);
    EXPECT_EQ(timing.issue, c.issue);
  }
}

// MXF: seconds times the track's edit rate are the count, at the rounded timebase.
TEST(ClipTiming, CountsAnMxfStartAtItsTracksRate) {
  ClipTags tags{std::nullopt, "1", "36036"};  // 10:00:00:00 at 29.97 non-drop, in seconds
  tags.mxf_edit_rate = "29.97002997";
  tags.mxf_timebase = "30";
  tags.mxf_drop = "False";
  const struct {
    std::string_view rate;
    std::string_view source_in;
  } cases[] = {{"30", "10:00:00:00"}, {"29.97", "10:00:36;00"}, {"25", "10:00:36:00"}};
  for (const auto& c : cases) {
    const FrameRate& rate = *frame_rate(c.rate);
    ClipTiming timing = clip_times(tags, rate, *make_handles(rate, "0"));
    ASSERT_TRUE(timing.times);
    EXPECT_EQ(timecode_text(timing.times->newStartTC), c.source_in) << c.rate;
  }
  // A 59.94 drop-frame 10:00:00;00 is frame 2,157,840.
  ClipTags drop{std::nullopt, "1", "35999.964"};
  drop.mxf_edit_rate = "59.9400599400599";
  drop.mxf_timebase = "60";
  drop.mxf_drop = "True";
  const FrameRate& h = *frame_rate("60");
  EXPECT_EQ(timecode_text(clip_times(drop, h, *make_handles(h, "0")).times->newStartTC),
            "09:59:24:00");
}

// The picture's own length in its own frames where the nominal rates are equal; the frames
// counted in the file over any length ExifTool gives.
TEST(ClipTiming, CountsThePicturesOwnFrames) {
  const struct {
    const char* what;
    std::optional<std::string> picture, video_rate;
    std::string_view rate;
    std::int64_t frames;
    std::optional<PictureFrames> counted = std::nullopt;
  } cases[] = {
      {"23.976 at 24", std::nullopt, "23.976023976024", "24", 14386},
      {"without a rate, the list's", std::nullopt, std::nullopt, "24", 14400},
      {"at another nominal rate, the list's", std::nullopt, "23.976023976024", "25", 15000},
      {"the video track's length over the movie's", "599.975", "23.976023976024", "24", 14385},
      {"counted in the file", "599.975", "23.976023976024", "24", 14300,
       PictureFrames{14300, {24000, 1001}}},
      // 14386 frames at 23.976 last 600.0096 s: 18000.3 frames at 30.
      {"counted, at another nominal rate", std::nullopt, "23.976023976024", "30", 18000,
       PictureFrames{14386, {24000, 1001}}},
      {"counted, at the file's rate where ExifTool gives none", std::nullopt, std::nullopt, "50",
       80, PictureFrames{40, {25, 1}}},
      // An XMP rate of 18 digits rounds to no clock's rate: the list's counts the length.
      {"at a rate of 18 digits", std::nullopt, "461168601842738790.4", "24", 14400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClipTags tags{"10:00:00:00", "600.016958333333", std::nullopt};
    tags.picture_duration = c.picture;
    tags.video_rate = c.video_rate;
    if (c.counted) tags.picture_frames = *c.counted;
    const FrameRate& rate = *frame_rate(c.rate);
    EXPECT_EQ(clip_times(tags, rate, *make_handles(rate, "0")).frames, c.frames);
  }
}

// Frames that a clip's odd rate would take past 64 bits give it no length, where they wrapped
// into a wrong one.
TEST(ClipTiming, GivesNoLengthWhereTheFramesPass64Bits) {
  ClipTags tags{"10:00:00:00", "600", std::nullopt};
  tags.video_rate = "0.000000000000000001";
  tags.picture_frames = PictureFrames{14386, {24000, 1001}};
  const FrameRate& rate = *frame_rate("24");
  EXPECT_EQ(clip_times(tags, rate, *make_handles(rate, "0")).issue, ClipIssue::no_length);
}

// Frames that could not be counted leave ExifTool's length, and say why.
TEST(ClipTiming, TakesExifToolsLengthWhereTheFramesCannotBeCounted) {
  ClipTags tags{"10:00:00:00", "1.52", std::nullopt};
  tags.picture_frames = std::unexpected("its program tables name no video stream");
  const FrameRate& rate = *frame_rate("25");
  ClipTiming timing = clip_times(tags, rate, *make_handles(rate, "0"));
  EXPECT_EQ(timing.frames, 38);
  EXPECT_EQ(timing.length_problem, "its program tables name no video stream");
  tags.picture_frames = PictureFrames{40, {25, 1}};
  timing = clip_times(tags, rate, *make_handles(rate, "0"));
  EXPECT_EQ(timing.frames, 40);
  EXPECT_EQ(timing.length_problem, "");
}

TEST(ClipTiming, TellsAnEventWhoseSourceRunsPastMidnight) {
  const FrameRate& rate = *frame_rate("25");
  ClipTiming over = clip_times({"23:59:58:00", "4", std::nullopt}, rate, *make_handles(rate, "0"));
  EXPECT_TRUE(over.past_midnight);
  ClipTiming before =
      clip_times({"23:59:55:00", "4", std::nullopt}, rate, *make_handles(rate, "0"));
  EXPECT_FALSE(before.past_midnight);
}

}  // namespace
