#include "clip_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A file in memory whose reads are kept, each checked to lie inside it; `holds` bytes of it can
// be read (fewer than its size for a file cut short since it was opened), and a read fails
// while `failing` is set.
struct MemoryFile {
  std::vector<std::uint8_t> bytes;
  std::size_t holds;
  bool failing = false;
  struct Read {
    std::uint64_t offset;
    std::size_t size;
  };
  std::vector<Read> reads;

  explicit MemoryFile(std::size_t size) : bytes(size), holds(size) {
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  }
  FileRead read() {
    return
        [this](std::uint64_t offset, std::span<std::uint8_t> into) -> std::optional<std::size_t> {
          EXPECT_LE(offset + into.size(), bytes.size()) << "a read past the end of the file";
          reads.push_back({offset, into.size()});
          if (failing) return std::nullopt;
          const std::size_t n = offset >= holds ? 0 : std::min(into.size(), holds - offset);
          std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), n, into.begin());
          return n;
        };
  }
  bool same(std::uint64_t offset, const std::vector<std::uint8_t>& got) const {
    return std::equal(got.begin(), got.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  }
};

constexpr std::size_t kBlock = kClipReadBytes;

TEST(ClipBuffer, ReadsTheFileInBlocksAndServesWhatItHolds) {
  MemoryFile file(300000);
  ClipBuffer buffer(file.bytes.size(), file.read());
  struct Step {
    const char* what;
    std::uint64_t offset;
    std::size_t size;
    bool ok;
    std::vector<MemoryFile::Read> reads;  // what it asks of the file
  } steps[] = {
      {"a box header at the start", 0, 8, true, {{0, kBlock}}},
      {"inside the block", 8, 4000, true, {}},
      {"the block's last bytes", kBlock - 8, 8, true, {}},
      {"across the block's end", kBlock - 4, 8, true, {{kBlock - 4, kBlock}}},
      {"back before the block", 100, 8, true, {{100, kBlock}}},
      {"the file's last bytes: its last block", 299990, 10, true, {{300000 - kBlock, kBlock}}},
      {"past the file's end", 299995, 10, false, {}},
      {"at the file's end", 300000, 0, true, {}},
      {"a block or more goes whole", 1000, kBlock, true, {{1000, kBlock}}},
      {"and leaves the buffer as it was", 299992, 8, true, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    file.reads.clear();
    std::vector<std::uint8_t> got(s.size);
    EXPECT_EQ(buffer.bytes().read(s.offset, got), s.ok);
    if (s.ok) {
      EXPECT_TRUE(file.same(s.offset, got));
    }
    ASSERT_EQ(file.reads.size(), s.reads.size());
    for (std::size_t i = 0; i < s.reads.size(); ++i) {
      EXPECT_EQ(file.reads[i].offset, s.reads[i].offset);
      EXPECT_EQ(file.reads[i].size, s.reads[i].size);
    }
  }
}

// Reads anywhere, of any size, give the file's bytes, and every read of the file asks for a
// whole block or, of a smaller file, for all of it.
TEST(ClipBuffer, GivesTheFilesBytesWhereverTheyAreAskedFor) {
  for (std::size_t size : {std::size_t{0}, std::size_t{100}, kBlock, kBlock + 1, 5 * kBlock / 2}) {
    SCOPED_TRACE(size);
    MemoryFile file(size);
    ClipBuffer buffer(size, file.read());
    std::mt19937 random(static_cast<std::uint32_t>(size));
    for (int i = 0; i < 3000; ++i) {
      const std::uint64_t offset = size == 0 ? 0 : random() % (size + 1);
      std::size_t wanted = random() % (i % 5 == 0 ? kBlock + 100 : 64);
      wanted = std::min<std::size_t>(wanted, size - offset);
      std::vector<std::uint8_t> got(wanted);
      ASSERT_TRUE(buffer.bytes().read(offset, got)) << offset << " + " << wanted;
      ASSERT_TRUE(file.same(offset, got)) << offset << " + " << wanted;
    }
    for (const MemoryFile::Read& r : file.reads)
      EXPECT_TRUE(r.size >= kBlock || (r.offset == 0 && r.size == size))
          << r.offset << " + " << r.size;
  }
}

TEST(ClipBuffer, GivesWhatAFileCutShortStillHoldsAndRetriesAFailedRead) {
  MemoryFile file(200000);
  file.holds = 1000;  // cut short after it was opened
  ClipBuffer buffer(file.bytes.size(), file.read());
  std::vector<std::uint8_t> got(8);
  EXPECT_TRUE(buffer.bytes().read(992, got));
  EXPECT_TRUE(file.same(992, got));
  EXPECT_FALSE(buffer.bytes().read(996, got));
  EXPECT_FALSE(buffer.bytes().read(5000, got));

  file.holds = file.bytes.size();
  file.failing = true;
  EXPECT_FALSE(buffer.bytes().read(0, got));
  file.failing = false;
  file.reads.clear();
  EXPECT_TRUE(buffer.bytes().read(0, got));
  EXPECT_TRUE(file.same(0, got));
  EXPECT_EQ(file.reads.size(), 1u);
}

}  // namespace
