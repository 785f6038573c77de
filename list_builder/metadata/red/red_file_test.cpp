/*
 * Checks the frame count and the start timecode against RED files built in memory and against
 * fixtures on disk. A Layout describes a well-formed file, and each case overrides only the fields
 * it needs; red_file turns it into bytes, and memory_clip hands those to the reader. The cases are
 * chosen so that the result tells whether the end block or the walk of the atoms gave it.
 */
#include "red_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "camera_clips.h"
#include "memory_clip.h"
#include "read_file.h"

namespace {

// Big-endian, as the reader's u32 takes it: 438 becomes the bytes 00 00 01 b6.
std::string word(std::uint32_t n) {
  return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
          static_cast<char>(n)};
}

// The size counts the 8-byte head too, so a body of 16 bytes makes an atom of size 24.
std::string atom(const std::string& tag, const std::string& body) {
  return word(static_cast<std::uint32_t>(8 + body.size())) + tag + body;
}

// A file as a camera lays it out: a header, `frames` frames, their index and an end block
// counting `count` of them; `change` may spoil any of it before the end block is written.
struct Layout {
  // With its head this takes 324 bytes, so the frames start at 324, 362 and 400; the byte offsets
  // in the expected errors rest on this.
  std::string header = atom("RED1", std::string(316, '\0'));
  int frames = 3;
  // Kept apart from `frames` so that the end block can claim more or fewer frames than the file
  // holds.
  int count = 3;
  bool end_block = true;
  std::function<void(std::string& file, std::vector<std::uint32_t>& index)> change = {};
};

std::string red_file(const Layout& layout) {
  std::string file = layout.header;
  std::vector<std::uint32_t> index;
  for (int n = 0; n < layout.frames; ++n) {
    index.push_back(static_cast<std::uint32_t>(file.size()));
    // An index entry moved 8 bytes on lands in this body, where the size reads as 0x5a5a5a5a, far
    // past the file's end, so no atom is found there.
    file += atom("REDV", std::string(16, '\x5a'));
    file += atom("REDA", std::string(6, '\0'));  // sound between the frames
  }
  if (layout.change) layout.change(file, index);
  if (!layout.end_block) return file;
  // Taken after `change` has run, so bytes it appends move the index atom without making the end
  // block point at the wrong place.
  const std::uint32_t index_at = static_cast<std::uint32_t>(file.size());
  std::string entries;
  for (std::uint32_t offset : index) entries += word(offset);
  file += atom("RDVO", entries);
  // The body is 4 + 12 + 4 + 28 = 48 bytes, 56 with the head, as the reader demands of an end
  // block; the count lands at 8 + 4 + 12 = 24, its 0x18.
  file += atom("REOB", word(index_at) + std::string(12, '\0') +
                           word(static_cast<std::uint32_t>(layout.count)) + std::string(28, '\0'));
  return file;
}

// Each file holds three frames, so a count of 4 or 2 in the end block must be dropped for the
// walk's 3. The JUNK case proves the opposite: the stray word after that atom reads as a size of
// 3, less than a head, so a walk would fail and the 3 can only come from the end block.
TEST(RedFrames, CountsTheEndBlockWhereItsIndexAgreesElseWalksTheAtoms) {
  const struct {
    const char* what;
    Layout layout;
    std::int64_t frames;
  } cases[] = {
      {"the end block", {}, 3},
      {"a RED2 file alike", {.header = atom("RED2", std::string(100, '\0'))}, 3},
      {"the end block, though an atom between cannot be walked",
       {.change = [](std::string& file, auto&) { file += atom("JUNK", "") + word(3); }},
       3},
      {"a count the index lacks: walked", {.count = 4}, 3},
      {"an index with a frame more than the count: walked", {.count = 2}, 3},
      {"an index with zeros after its frames",
       {.change = [](std::string&, auto& index) { index.push_back(0); }},
       3},
      {"an indexed block that is no frame: walked",
       {.change = [](std::string&, auto& index) { index.back() += 8; }},
       3},
      {"an index past the file's end: walked",
       {.change = [](std::string&, auto& index) { index.front() = 0xfffffff0; }},
       3},
      {"no end block: walked", {.end_block = false}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = red_file(c.layout);
    auto frames = red_frames(memory_clip(file));
    ASSERT_TRUE(frames) << frames.error();
    EXPECT_EQ(*frames, c.frames);
  }
}

// Byte 438 is where the atom appended by `change` begins: 324 for the header and 3 * (24 + 14) for
// the frames and their sound. With no frames the end block's count of 0 is refused and the walk
// reaches the file's end, so the error is the walk's own, without the end block's reason.
TEST(RedFrames, SaysWhyNeitherCounts) {
  const struct {
    const char* what;
    std::string file;
    std::string error;
  } cases[] = {
      {"no RED file", atom("ftyp", "qt  "), "it does not begin as a RED file does"},
      {"empty", "", "it does not begin as a RED file does"},
      {"a header longer than the file", word(400) + "RED1", "it does not begin as a RED file does"},
      {"an atom past the end and no end block",
       red_file({.end_block = false,
                 .change = [](std::string& file, auto&) { file += word(9999) + "REDV"; }}),
       "it has no end block, and its parts cannot be followed past byte 438"},
      {"an atom shorter than its head",
       red_file({.count = 4, .change = [](std::string& file, auto&) { file += word(4) + "REDV"; }}),
       "its end block does not agree with its frame index, and its parts cannot be followed past "
       "byte 438"},
      {"no frame", red_file({.frames = 0, .count = 0}), "it holds no frame Kestrune knows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto frames = red_frames(memory_clip(c.file));
    ASSERT_FALSE(frames);
    EXPECT_EQ(frames.error(), c.error);
  }
}

// The fixtures made as ExifTool and FFmpeg read RED files; ffprobe counts the RED1 ones alike.
TEST(RedFrames, CountsTheFixturesFrames) {
  // The second entry is a later file of a spanned clip, with a start timecode of its own.
  const struct {
    const char* name;
    std::int64_t frames;
    const char* start;
  } cases[] = {
      {"A001_C001_0101AB_001.R3D", 12, "01:00:00:00"},
      {"A001_C002_0101CD.RDC/A001_C002_0101CD_002.R3D", 8, "02:00:00:10"},
      {"B001_C001_0202AB_001.R3D", 7, "04:00:00:00"},
      {"B001_C002_0202CD_001.R3D", 9, "04:10:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = read_file(red_folder() / c.name);
    auto frames = red_frames(memory_clip(file));
    ASSERT_TRUE(frames) << frames.error();
    EXPECT_EQ(*frames, c.frames);
    // A start that could not be read is an empty optional, which equals no text, so it fails here
    // too.
    EXPECT_EQ(red_start_timecode(memory_clip(file)), c.start);
  }
}

// A directory shorter than any camera writes, or none, gives no start.
TEST(RedStartTimecode, GivesNothingWhereTheHeaderHoldsNoDirectory) {
  std::string file = read_file(red_folder() / "A001_C001_0101AB_001.R3D");
  // The length is read at 324 + 0x22 = 358. A file cut at 324 ends before it; one cut at 360 holds
  // the two length bytes and nothing of the directory they announce; the whole file has its length
  // zeroed, below the least accepted.
  for (std::size_t cut : {std::size_t{324}, std::size_t{360}, file.size()}) {
    std::string bytes = file.substr(0, cut);
    if (cut == file.size()) bytes[324 + 0x22] = bytes[324 + 0x23] = 0;  // a length of 0
    EXPECT_FALSE(red_start_timecode(memory_clip(bytes))) << cut;
  }
}

}  // namespace
