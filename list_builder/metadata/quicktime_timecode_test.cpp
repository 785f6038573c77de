/*
 * Tests the reading of a timecode track's start, from clip files on disk and from movies built in
 * memory box by box. Every case ends in start_in, which the file helper runs over an opened clip
 * and the byte helper over a string. The builders lay out a movie twice, first to measure it and
 * then with the real sample offsets, so the boxes they write must keep their size whatever offset
 * they hold. Failures are compared by their full error text, so rewording a message means changing
 * the cases here too.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "box_bytes.h"
#include "camera_clips.h"
#include "large_clip.h"
#include "memory_clip.h"
#include "quicktime_clip.h"

namespace fs = std::filesystem;

namespace {

// The result is dereferenced unchecked, so the call has to fill track_start for a file that gives
// an error as well as for one that gives a start.
std::expected<TrackStart, std::string> start_in(const ClipBytes& clip) {
  return *read_quicktime_values(clip, false, true).track_start;
}

// The reader over bytes in memory; a read past them fails the test.
std::expected<TrackStart, std::string> start_of(const std::string& bytes) {
  return start_in(memory_clip(bytes));
}

std::expected<TrackStart, std::string> read_timecode_track_start(const fs::path& file) {
  return read_clip_file(file, start_in);
}

// Stream-buffer iterators take every byte, whitespace included, which formatted reading would
// skip. A file that cannot be opened gives an empty string, not an error.
std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The frame number of a label counted from midnight, drop-frame labels skipping `dropped`
// numbers each minute but every tenth.
std::uint32_t frame_of(int h, int m, int s, int f, int fps, int dropped = 0) {
  // For 13:01:00:02 at 30 with 2 dropped, minutes is 781, the plain count is 781 * 60 * 30 + 2 =
  // 1405802, and 2 * (781 - 78) = 1406 numbers were skipped, which leaves 1404396.
  const int minutes = h * 60 + m;
  return static_cast<std::uint32_t>((minutes * 60 + s) * fps + f -
                                    dropped * (minutes - minutes / 10));
}

// The fixtures cover whole and fractional rates, drop-frame labels, the movie box before or after
// the media, edit lists and fragments. The fps column is the count the labels use, so 24000/1001
// real frames a second stand beside 24.
TEST(QuicktimeTimecode, ReadsTheStartOfEachFixturesTrack) {
  struct Case {
    const char* file;
    std::int64_t frame_number;
    std::uint32_t fps;
    bool drop;
    std::uint64_t num, den;  // real frames a second: time scale / frame duration
  } cases[] = {
      {"tc_25.mov", frame_of(1, 2, 3, 4, 25), 25, false, 25, 1},
      {"tc_25_faststart.mov", frame_of(1, 2, 3, 4, 25), 25, false, 25, 1},
      {"tc_2398.mov", frame_of(14, 23, 5, 10, 24), 24, false, 24000, 1001},
      {"tc_2997df.mp4", frame_of(13, 1, 0, 2, 30, 2), 30, true, 30000, 1001},
      {"tc_5994df.mov", frame_of(23, 9, 0, 4, 60, 4), 60, true, 60000, 1001},
      // Cut from 01:00:00:00 at 0.5 s: the first frame shown is the source's 15th at 30 and,
      // at 25, its 13th (the 12th starts before the cut).
      {"trimmed_30.mov", frame_of(1, 0, 0, 15, 30), 30, false, 30, 1},
      {"trimmed_25.mov", frame_of(1, 0, 0, 13, 25), 25, false, 25, 1},
      // The picture starts a second into the timecode track.
      {"empty_edit.mov", frame_of(1, 0, 1, 0, 30), 30, false, 30, 1},
      // The timecode sample lies in the first fragment.
      {"fragmented.mp4", frame_of(2, 0, 0, 0, 25), 25, false, 25, 1},
      {"fragmented.mov", frame_of(2, 0, 0, 0, 25), 25, false, 25, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto start = read_timecode_track_start(quicktime_folder() / c.file);
    // ASSERT leaves the whole test, so the start is not dereferenced when it holds an error, and
    // the cases after a failed one do not run.
    ASSERT_TRUE(start) << start.error();
    EXPECT_EQ(start->frame_number, c.frame_number);
    EXPECT_EQ(start->frames_per_second, c.fps);
    EXPECT_EQ(start->drop_frame, c.drop);
    // Cross-multiplied, the rates compare exactly and in any terms: 2500 over 100 equals 25 over
    // 1. The 64-bit num and den keep the products from overflowing 32 bits.
    EXPECT_EQ(start->time_scale * c.den, start->frame_duration * c.num);
  }
}

TEST(QuicktimeTimecode, ReadsAClipPastFourGibibytes) {
  // The process id in the name keeps test runs going on at the same time from writing to one file.
  const fs::path big = fs::temp_directory_path() / ("kestrune_big_" + std::to_string(getpid()));
  write_large_clip(quicktime_folder() / "tc_25.mov", big);
  auto start = read_timecode_track_start(big);
  // Removed before the first assertion, so that a failed read does not leave the big file behind.
  fs::remove(big);
  ASSERT_TRUE(start) << start.error();
  EXPECT_EQ(start->frame_number, frame_of(1, 2, 3, 4, 25));
  // Shows that the sample really lay behind the gap; the frame number alone would be the same for
  // the small clip.
  EXPECT_GT(start->offset, kLargeClipGap);
}

// The text for the missing file ends in the system's own message, so that case also depends on the
// platform's wording.
TEST(QuicktimeTimecode, SaysWhyAFileGivesNoStart) {
  struct Case {
    const char* what;
    fs::path file;
    std::string error;
  } cases[] = {
      {"cut short", quicktime_folder() / "truncated.mov",
       "its first timecode sample lies past the end of the file: the file may be cut short"},
      {"a sound file", quicktime_folder() / "bwf.wav", "it is no QuickTime or MP4 file"},
      {"an MXF file", mxf_folder() / "tc_25.mxf", "it is no QuickTime or MP4 file"},
      {"missing", quicktime_folder() / "missing.mov",
       "it could not be opened: No such file or directory"},
      {"a folder", quicktime_folder(), "it is no longer a plain file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto start = read_timecode_track_start(c.file);
    ASSERT_FALSE(start);
    EXPECT_EQ(start.error(), c.error);
  }
}

// Any prefix of a clip is read within its bytes, and gives the start only where the movie box
// and the whole first sample are there.
TEST(QuicktimeTimecode, EveryCutOfAFixtureStaysInsideIt) {
  for (const char* file : {"tc_25.mov", "tc_25_faststart.mov"}) {
    const std::string whole = read_all(quicktime_folder() / file);
    // The whole fixture has to give a start, as its offset is taken without a check; every
    // expectation below is derived from it.
    const std::uint64_t offset = start_of(whole)->offset;
    const bool movie_first = whole.find("moov") < whole.find("mdat");
    for (std::size_t size = 0; size < whole.size(); ++size) {
      auto start = start_of(whole.substr(0, size));
      // With the movie box first, holding the sample means holding the movie too, so the length
      // alone decides: for a sample at 1000, a cut at 1003 fails and one at 1004 reads. With the
      // movie box last, each cut damages it and none gives a start.
      EXPECT_EQ(start.has_value(), movie_first && size >= offset + 4) << file << " cut at " << size;
    }
  }
}

// Movies built box by box, for what ffmpeg does not write.
struct TestTrack {
  std::uint32_t id;
  // Written as it stands into the 'hdlr' box, so it has to be exactly four characters or the
  // boxes' sizes change.
  std::string handler;
  // The ids go into 'tref' unchecked, which lets a case name a track that is not there or is of
  // another kind.
  std::vector<std::uint32_t> timecode_refs = {};
  bool co64 = false;
  bool version_1 = false;
};

std::string track(const TestTrack& t, std::uint64_t sample_offset) {
  // A version 1 header has two 64-bit times before the id, which puts the id at byte 20; version 0
  // has two 32-bit ones and the id at byte 12. Nothing is written after the id.
  const std::string tkhd =
      t.version_1 ? big_endian_bytes(1, 1) + big_endian_bytes(0, 3) + big_endian_bytes(0, 16) +
                        big_endian_bytes(t.id, 4)
                  : big_endian_bytes(0, 4) + big_endian_bytes(0, 8) + big_endian_bytes(t.id, 4);
  std::string refs;
  for (std::uint32_t id : t.timecode_refs) refs += big_endian_bytes(id, 4);
  // Flags 0, time scale 25, frame duration 1, 25 frames a second.
  const std::string tmcd = box_bytes("tmcd", big_endian_bytes(0, 6) + big_endian_bytes(1, 2) +
                                                 big_endian_bytes(0, 4) + big_endian_bytes(0, 4) +
                                                 big_endian_bytes(25, 4) + big_endian_bytes(1, 4) +
                                                 big_endian_bytes(25, 1) + big_endian_bytes(0, 1));
  // Each track, the video one included, gets the timecode description and one chunk of one sample,
  // so only the handler tells the kinds apart.
  const std::string stbl =
      box_bytes("stsd", big_endian_bytes(0, 4) + big_endian_bytes(1, 4) + tmcd) +
      box_bytes("stsc", big_endian_bytes(0, 4) + big_endian_bytes(1, 4) + big_endian_bytes(1, 4) +
                            big_endian_bytes(1, 4) + big_endian_bytes(1, 4)) +
      (t.co64 ? box_bytes("co64", big_endian_bytes(0, 4) + big_endian_bytes(1, 4) +
                                      big_endian_bytes(sample_offset, 8))
              : box_bytes("stco", big_endian_bytes(0, 4) + big_endian_bytes(1, 4) +
                                      big_endian_bytes(sample_offset, 4)));
  // No edit list is written, so the frame number read back is the sample's own, unmoved.
  return box_bytes("trak",
                   box_bytes("tkhd", tkhd) +
                       (refs.empty() ? "" : box_bytes("tref", box_bytes("tmcd", refs))) +
                       box_bytes("mdia", box_bytes("hdlr", big_endian_bytes(0, 8) + t.handler +
                                                               big_endian_bytes(0, 12)) +
                                             box_bytes("minf", box_bytes("stbl", stbl))));
}

// A movie box at the front, then each track's one sample: the frame number 1000 + its id.
std::string movie(const std::vector<TestTrack>& tracks, bool large_size = false) {
  // The first pass, with offsets of 0, only measures: an offset takes 4 or 8 bytes whatever its
  // value, so the second pass has the same length.
  std::string moov_body;
  for (const TestTrack& t : tracks) moov_body += track(t, 0);
  const std::uint64_t header = large_size ? 16 : 8;
  // One plain timecode track takes 186 bytes, so its sample stands at 8 + 8 + 186 + 8 = 210, and a
  // further track's sample would follow 4 bytes after the one before.
  std::uint64_t sample = 8 + header + moov_body.size() + 8;  // after "free", moov and mdat's header
  moov_body.clear();
  std::string samples;
  for (const TestTrack& t : tracks) {
    moov_body += track(t, sample + samples.size());
    samples += big_endian_bytes(1000 + t.id, 4);
  }
  // A 32-bit size of 1 says that the real size follows the type in 64 bits; that size counts the
  // whole 16-byte header.
  const std::string moov = large_size ? big_endian_bytes(1, 4) + "moov" +
                                            big_endian_bytes(16 + moov_body.size(), 8) + moov_body
                                      : box_bytes("moov", moov_body);
  return box_bytes("free", "") + moov + box_bytes("mdat", samples);
}

// Since each sample holds 1000 plus its track's id, the frame number tells which track was read:
// 1003 only if the reference to track 3 won over the earlier track 2. References that lead to no
// timecode track fall back to the first one.
TEST(QuicktimeTimecode, TakesTheTrackTheVideoNamesElseTheFirst) {
  struct Case {
    const char* what;
    std::vector<TestTrack> tracks;
    bool large_size;
    std::uint32_t frame_number;
  } cases[] = {
      {"named", {{1, "vide", {3}}, {2, "tmcd"}, {3, "tmcd"}}, false, 1003},
      {"none named", {{1, "vide"}, {2, "tmcd"}, {3, "tmcd"}}, false, 1002},
      {"a missing track named", {{1, "vide", {9, 4}}, {2, "tmcd"}, {3, "tmcd"}}, false, 1002},
      {"a sound track named", {{1, "vide", {4}}, {2, "tmcd"}, {4, "soun"}}, false, 1002},
      {"64-bit offsets and sizes, version 1 header",
       {{1, "vide", {2}}, {2, "tmcd", {}, true, true}},
       true,
       1002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto start = start_of(movie(c.tracks, c.large_size));
    ASSERT_TRUE(start) << start.error();
    EXPECT_EQ(start->frame_number, c.frame_number);
    EXPECT_EQ(start->time_scale, 25u);
  }
}

TEST(QuicktimeTimecode, RefusesHostileBoxes) {
  // 200 levels of nesting and 30000 empty boxes are each well formed; it is the limits on depth
  // and on the number of boxes that must stop them.
  std::string deep = box_bytes("stbl", "");
  for (int i = 0; i < 200; ++i) deep = box_bytes("mdia", deep);
  std::string many;
  for (int i = 0; i < 30000; ++i) many += box_bytes("free", "");
  const std::string ok = movie({{1, "tmcd"}});
  std::string huge_stsd = ok;
  // The entry count stands 8 bytes after the type's first letter, and the description index in
  // 'stsc' 20 after. With the count at its largest, index 7 passes the check against it, and the
  // walk has to notice that the table ends after one entry.
  huge_stsd.replace(huge_stsd.find("stsd") + 8, 4, big_endian_bytes(0xffffffff, 4));
  huge_stsd.replace(huge_stsd.find("stsc") + 20, 4, big_endian_bytes(7, 4));
  std::string huge_box = ok;
  // A box's size stands in the 4 bytes before its type. The patches replace 4 bytes with 4, so
  // nothing else in the movie shifts.
  huge_box.replace(huge_box.find("trak") - 4, 4, big_endian_bytes(0xfffffff0, 4));
  struct Case {
    const char* what;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"empty", "", "it has no movie box"},
      {"a cut header", std::string(3, '\0'), "it is no QuickTime or MP4 file"},
      {"no timecode track", movie({{1, "vide"}}), "it has no timecode track"},
      {"nested without end", box_bytes("moov", box_bytes("trak", deep)),
       "its boxes lie too deep inside each other"},
      {"endless boxes", box_bytes("moov", many), "it holds too many boxes"},
      {"a sample description far past the table", huge_stsd,
       "its timecode track names a sample description it does not have"},
      {"a box larger than the file", huge_box,
       "its 'trak' box runs past the end of what holds it: the file may be cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto start = start_of(c.bytes);
    ASSERT_FALSE(start);
    EXPECT_EQ(start.error(), c.error);
  }
}

// A 25 fps video track of ten samples and the timecode track it names, whose one edit (a
// version-1 edit list, 64-bit times) starts its media at `media_time` units of its media
// header's scale of 1 a second; its description counts `tc_scale` units a second, one a frame,
// and its one sample holds `frame`.
std::string movie_with_timecode_edit(std::uint64_t media_time, std::uint32_t tc_scale,
                                     std::uint32_t frame) {
  // Puts a zero version and flags before the body; the edit list below writes its own, being
  // version 1.
  const auto full = [](const std::string& type, const std::string& body) {
    return box_bytes(type, big_endian_bytes(0, 4) + body);
  };
  const auto mdia = [&](std::uint32_t scale, const std::string& handler, const std::string& stbl) {
    return box_bytes(
        "mdia",
        full("mdhd", big_endian_bytes(0, 8) + big_endian_bytes(scale, 4) + big_endian_bytes(0, 8)) +
            full("hdlr", big_endian_bytes(0, 4) + handler + big_endian_bytes(0, 12)) +
            box_bytes("minf", box_bytes("stbl", stbl)));
  };
  // The video track has no edit list, so its first picture stands at the movie's start and only
  // the timecode track's edit moves the result.
  const std::string video =
      box_bytes("trak", full("tkhd", big_endian_bytes(0, 8) + big_endian_bytes(1, 4)) +
                            box_bytes("tref", box_bytes("tmcd", big_endian_bytes(2, 4))) +
                            mdia(25, "vide",
                                 full("stts", big_endian_bytes(1, 4) + big_endian_bytes(10, 4) +
                                                  big_endian_bytes(1, 4))));
  const std::string tmcd = box_bytes(
      "tmcd", big_endian_bytes(0, 6) + big_endian_bytes(1, 2) + big_endian_bytes(0, 4) +
                  big_endian_bytes(0, 4) + big_endian_bytes(tc_scale, 4) + big_endian_bytes(1, 4) +
                  big_endian_bytes(30, 1) + big_endian_bytes(0, 1));
  // Version 1 is needed because the cases use media times from 2^31 up, more than a signed 32-bit
  // field holds.
  const std::string elst =
      box_bytes("elst", big_endian_bytes(1, 1) + big_endian_bytes(0, 3) + big_endian_bytes(1, 4) +
                            big_endian_bytes(10, 8) + big_endian_bytes(media_time, 8) +
                            big_endian_bytes(0x10000, 4));
  const auto timecode = [&](std::uint64_t sample_offset) {
    return box_bytes(
        "trak",
        full("tkhd", big_endian_bytes(0, 8) + big_endian_bytes(2, 4)) + box_bytes("edts", elst) +
            mdia(1, "tmcd",
                 full("stsd", big_endian_bytes(1, 4) + tmcd) +
                     full("stsc", big_endian_bytes(1, 4) + big_endian_bytes(1, 4) +
                                      big_endian_bytes(1, 4) + big_endian_bytes(1, 4)) +
                     full("stco", big_endian_bytes(1, 4) + big_endian_bytes(sample_offset, 4))));
  };
  const auto moov = [&](std::uint64_t sample_offset) {
    return box_bytes("moov", full("mvhd", big_endian_bytes(0, 8) + big_endian_bytes(25, 4) +
                                              big_endian_bytes(0, 4)) +
                                 video + timecode(sample_offset));
  };
  // The movie box comes first here, so only its own size and the 8-byte 'mdat' header precede the
  // sample.
  const std::uint64_t sample = moov(0).size() + 8;
  return moov(sample) + box_bytes("mdat", big_endian_bytes(frame, 4));
}

// An edit list may move a timecode's start by more than 64 bits count: such a start cannot be
// read, and is said to be so, where one that fits, however far, is counted exactly.
TEST(QuicktimeTimecode, RefusesAnEditThatMovesTheStartPast64Bits) {
  const struct {
    const char* what;
    std::uint64_t media_time;
    std::uint32_t tc_scale, frame;
    // Empty where the start has to be refused.
    std::optional<std::int64_t> frame_number;
  } cases[] = {
      {"far, and within 64 bits", std::uint64_t{1} << 31, 25, 1000,
       (std::int64_t{1} << 31) * 25 + 1000},
      // 2^31 s at 0xFFFFFFFF frames a second are 2^63 - 2^31 frames before the picture; the
      // sample's own number 0xFFFFFFFF takes the sum past 64 bits.
      {"the sum of the sample and the frames before the picture", std::uint64_t{1} << 31,
       0xFFFFFFFF, 0xFFFFFFFF, std::nullopt},
      {"the frames before the picture", std::uint64_t{1} << 47, 0xFFFFFFFF, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto start = start_of(movie_with_timecode_edit(c.media_time, c.tc_scale, c.frame));
    if (!c.frame_number) {
      ASSERT_FALSE(start);
      EXPECT_EQ(start.error(), "its edit list is damaged");
      // Without this the refused cases would go on to the assertion that a start was read.
      continue;
    }
    ASSERT_TRUE(start) << start.error();
    EXPECT_EQ(start->frame_number, *c.frame_number);
  }
}

}  // namespace
