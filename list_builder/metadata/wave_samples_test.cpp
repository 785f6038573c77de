/*
 * Tests wave_samples in two ways: over rolls on disk through read_wave_samples, and over byte
 * strings made here and passed through samples_of. The strings are put together from chunks by
 * wave and data_chunk, so that one case can bend a single size or leave out a single chunk. One
 * table holds layouts that must still give a count, another the exact words of each refusal. The
 * last test cuts real rolls short at many places and holds each count to the bytes that are left.
 */
#include "wave_samples.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "camera_clips.h"
#include "chunk_bytes.h"
#include "large_sound_roll.h"
#include "memory_clip.h"

namespace fs = std::filesystem;

namespace {

// The walk over bytes in memory; a read past them fails the test.
std::expected<WaveSamples, std::string> samples_of(const std::string& bytes) {
  return wave_samples(memory_clip(bytes));
}

// The same walk over a file on disk: wave_samples is handed to read_clip_file as the reader to
// run.
std::expected<WaveSamples, std::string> read_wave_samples(const fs::path& file) {
  return read_clip_file(file, wave_samples);
}

// A WAVE file of these chunks, its RIFF size right.
std::string wave(const std::string& chunks, const std::string& magic = "RIFF") {
  // The RIFF size leaves out the 8 bytes of the magic and the size itself, so it is the 4 bytes of
  // "WAVE" and the chunks. Every magic gets this true size, RF64 and BW64 too; a case that wants
  // 0xFFFFFFFF there has to write it itself.
  return magic + little_endian_bytes(4 + chunks.size(), 4) + "WAVE" + chunks;
}

// Sound of zero bytes will do, as only its size enters the count: 600 bytes in blocks of 6 (two
// channels of 24 bits) are 100 sample frames.
std::string data_chunk(std::size_t bytes) {
  return chunk_bytes("data", std::string(bytes, '\0'));
}

// Each roll holds 8,000 samples, as ffprobe counts them, whatever lies around its sound.
TEST(WaveSamples, CountsEachRollsSamples) {
  const struct {
    const char* file;
    std::uint64_t frames;
    // Compared in sample frames, not seconds: 28800000 at 8000 a second is 3600 seconds, one hour
    // after midnight.
    std::optional<std::uint64_t> time_reference;
  } cases[] = {
      {"history.wav", 8000, 28800000}, {"ixml.wav", 8000, 288288000}, {"rf64.wav", 8000, 28800000},
      {"bw64.wav", 8000, 28800000},    {"late.wav", 8000, 691883192}, {"bwf.wav", 3840, 28800000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto samples = read_wave_samples(fixture_folder(c.file) / c.file);
    // ASSERT leaves the whole test at the first roll without a count, so the values below are not
    // read from an error; the trace says which roll it was.
    ASSERT_TRUE(samples) << samples.error();
    EXPECT_EQ(samples->frames, c.frames);
    EXPECT_EQ(samples->sample_rate, 8000u);
    EXPECT_EQ(samples->time_reference, c.time_reference);
  }
}

TEST(WaveSamples, CountsARollPastFourGibibytesByItsDs64) {
  // The process id in the name keeps test runs at the same time from writing over each other's
  // file.
  const fs::path big =
      fs::temp_directory_path() / ("kestrune_big_" + std::to_string(getpid()) + ".wav");
  write_large_sound_roll(big);
  auto samples = read_wave_samples(big);
  // Removed before the first ASSERT, which would return on failure and leave more than 4 GiB in
  // the temporary folder.
  fs::remove(big);
  ASSERT_TRUE(samples) << samples.error();
  EXPECT_EQ(samples->frames, kLargeRollSamples);
  EXPECT_EQ(samples->sample_rate, kLargeRollRate);
  EXPECT_EQ(samples->time_reference, 3600 * std::uint64_t{kLargeRollRate});
  // Shows that the roll really needs its 64-bit size: 4 << 30 is 4294967296, one more than 32 bits
  // can hold.
  EXPECT_GT(samples->data_size, std::uint64_t{4} << 30);
}

TEST(WaveSamples, ReadsWhatRecordersWriteAroundTheSound) {
  const std::string fmt = format_chunk(48000, 2, 24);
  // The extension's 22 bytes are the valid bits (2), the speaker mask (4) and the sub-format (16),
  // whose first two bytes hold 1 for PCM. The 14 bytes after them are filler, and the roll must be
  // counted all the same.
  const std::string extensible = chunk_bytes(
      "fmt ", little_endian_bytes(0xFFFE, 2) + little_endian_bytes(2, 2) +
                  little_endian_bytes(48000, 4) + little_endian_bytes(288000, 4) +
                  little_endian_bytes(6, 2) + little_endian_bytes(24, 2) +
                  little_endian_bytes(22, 2) + little_endian_bytes(24, 2) +
                  little_endian_bytes(3, 4) + little_endian_bytes(1, 2) + std::string(14, 'g'));
  // In order: a RIFF size of 0, a data size of 600, a sample count of 100, and a table of one
  // entry that gives 'LIST' 3 bytes. The RIFF size of 0 does no harm, as wave writes the true size
  // into the header.
  const std::string ds64_table =
      chunk_bytes("ds64", little_endian_bytes(0, 8) + little_endian_bytes(600, 8) +
                              little_endian_bytes(100, 8) + little_endian_bytes(1, 4) + "LIST" +
                              little_endian_bytes(3, 8));
  const struct {
    const char* what;
    std::string bytes;
    // The frames follow from the bytes: 605 / 6 is 100 with 5 bytes over, which do not count. The
    // compressed case has 10 bytes of sound but 1234 frames, so its count can only come from
    // 'fact'. In the table case the length given with "abc\0" keeps the pad byte, which a plain
    // literal would lose, and 'data' would then start on an odd offset.
    std::uint64_t frames;
  } cases[] = {
      {"a chunk of odd size and its pad byte",
       wave(chunk_bytes("junk", "abc") + fmt + data_chunk(600)), 100},
      {"the sound before its format", wave(data_chunk(600) + fmt), 100},
      {"a partial sample frame at the end", wave(fmt + data_chunk(605)), 100},
      {"an extensible format of PCM", wave(extensible + data_chunk(600)), 100},
      // A compressed format gives its count in 'fact'.
      {"a compressed format",
       wave(format_chunk(8000, 1, 4, 0x11) + chunk_bytes("fact", little_endian_bytes(1234, 4)) +
            data_chunk(10)),
       1234},
      {"the last chunk without its pad byte",
       wave(fmt + data_chunk(600) + "LIST" + little_endian_bytes(3, 4) + "abc"), 100},
      // RF64 and BW64 take a size of 0xFFFFFFFF from 'ds64', the data's and one in its table.
      {"RF64 with a size in the table",
       wave(ds64_table + fmt + "LIST" + little_endian_bytes(0xFFFFFFFF, 4) +
                std::string("abc\0", 4) + "data" + little_endian_bytes(0xFFFFFFFF, 4) +
                std::string(600, '\0'),
            "RF64"),
       100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto samples = samples_of(c.bytes);
    ASSERT_TRUE(samples) << samples.error();
    EXPECT_EQ(samples->frames, c.frames);
  }
}

TEST(WaveSamples, SaysWhyAFileGivesNoCount) {
  const std::string fmt = format_chunk(48000, 2, 24);
  std::string many;
  // A good format and sound follow these empty chunks, so the number of chunks is the one reason
  // to refuse the file.
  for (int i = 0; i < 10001; ++i) many += chunk_bytes("junk", "");
  const struct {
    const char* what;
    std::string bytes;
    // Compared word for word. The sizes choose the error: a RIFF size of 2 cannot hold the 4 bytes
    // of "WAVE", and 28 zero bytes of 'ds64' give a RIFF size of 0 and an empty table. The sound
    // past its RIFF chunk has its 6 bytes in the file, but the RIFF size ends right after the
    // header of 'data'.
    std::string error;
  } cases[] = {
      {"no RIFF file", "ftypqt  ", "it is no WAVE file"},
      {"RIFF of another kind", "RIFF" + little_endian_bytes(4, 4) + "AVI ", "it is no WAVE file"},
      {"no sound", wave(fmt), "it has no 'data' chunk"},
      {"a RIFF chunk too short for its own kind",
       "RIFF" + little_endian_bytes(2, 4) + "WAVE" + fmt + data_chunk(6),
       "its RIFF chunk is damaged"},
      {"an RF64 chunk too short for its own kind",
       "RF64" + little_endian_bytes(0xFFFFFFFF, 4) + "WAVE" +
           chunk_bytes("ds64", std::string(28, '\0')) + fmt + data_chunk(6),
       "its RIFF chunk is damaged"},
      {"no format", wave(data_chunk(6)), "it has no 'fmt ' chunk"},
      {"an unfinished recording", wave(fmt + data_chunk(0)) + std::string(600, '\0'),
       "its 'data' chunk gives no size: the recording may not have finished"},
      {"a cut-off recording", wave(fmt + "data" + little_endian_bytes(6000, 4) + "abc"),
       "its 'data' chunk runs past the end of what holds it: the file may be cut short"},
      {"a sound past its RIFF chunk",
       "RIFF" + little_endian_bytes(4 + fmt.size() + 8, 4) + "WAVE" + fmt + data_chunk(6),
       "its 'data' chunk runs past the end of what holds it: the file may be cut short"},
      {"a size for ds64 in a RIFF file", wave(fmt + "data" + little_endian_bytes(0xFFFFFFFF, 4)),
       "its 'data' chunk runs past the end of what holds it: the file may be cut short"},
      {"RF64 without ds64", wave(fmt + data_chunk(6), "RF64").replace(4, 4, "\xff\xff\xff\xff"),
       "it has no 'ds64' chunk for its sizes"},
      {"a size that no table gives",
       wave(
           chunk_bytes("ds64", std::string(28, '\0')) + "LIST" + little_endian_bytes(0xFFFFFFFF, 4),
           "BW64"),
       "its 'LIST' chunk gives its size nowhere"},
      {"a short format", wave(chunk_bytes("fmt ", "abc") + data_chunk(6)),
       "its 'fmt ' chunk is too short for what it holds"},
      {"no block size", wave(format_chunk(48000, 0, 24) + data_chunk(6)),
       "its 'fmt ' chunk gives no block size"},
      {"no sample rate", wave(format_chunk(0, 2, 24) + data_chunk(6)),
       "its 'fmt ' chunk gives no sample rate"},
      {"a compressed format without a count", wave(format_chunk(8000, 1, 4, 0x55) + data_chunk(6)),
       "its sound is compressed, in format 0x0055, and it gives no count of its samples"},
      {"too many chunks", wave(many + fmt + data_chunk(6)), "it holds too many chunks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto samples = samples_of(c.bytes);
    // error() may be read only where there is no value, so a count given by mistake has to end the
    // test here.
    ASSERT_FALSE(samples);
    EXPECT_EQ(samples.error(), c.error);
  }
}

// Cut anywhere, a roll gives a count of the sound it still holds whole, or says why it gives
// none, and nothing is read past the cut.
TEST(WaveSamples, EveryCutOfARollStaysInsideIt) {
  for (const char* name : {"history.wav", "rf64.wav"}) {
    std::ifstream in(fixture_folder(name) / name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // A step of 7 is odd, so the cuts fall on odd and even offsets alike, within chunk headers as
    // well as between them. The empty file is the first cut.
    for (std::size_t size = 0; size < bytes.size(); size += 7) {
      auto samples = samples_of(bytes.substr(0, size));
      if (!samples) continue;
      // The sound's end is held to the cut, not to the size its header gives.
      EXPECT_LE(samples->data_offset + samples->data_size, size) << name << size;
    }
  }
}

}  // namespace
