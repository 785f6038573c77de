#include "wave_samples.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <vector>

#include "four_cc.h"

namespace {

// Bounds for a damaged or hostile file: how many chunk headers are read in all, and how many
// sizes the 'ds64' table may give. Real rolls hold a few chunks and an empty table.
constexpr int kMaxChunks = 10000;
constexpr std::uint32_t kMaxTableEntries = 1024;

// The 'bext' chunk's TimeReference: after the description (256 bytes), originator (32), its
// reference (32), date (10) and time (8), as two 32-bit halves.
constexpr std::uint64_t kTimeReferenceAt = 338;

// A 32-bit size of this value in an RF64 or BW64 file says that 'ds64' holds the size.
constexpr std::uint32_t kSizeInDs64 = 0xFFFFFFFF;

constexpr std::uint32_t kRiff = four_cc("RIFF"), kRf64 = four_cc("RF64"), kBw64 = four_cc("BW64"),
                        kWave = four_cc("WAVE"), kDs64 = four_cc("ds64"), kFmt = four_cc("fmt "),
                        kFact = four_cc("fact"), kBext = four_cc("bext"), kData = four_cc("data");

// Format codes whose every sample frame takes the block size: PCM, IEEE float, A-law, mu-law.
constexpr std::array<std::uint32_t, 4> kUncompressed = {1, 3, 6, 7};
constexpr std::uint32_t kExtensible = 0xFFFE;  // the format code follows in its sub-format

// Little-endian, as RIFF writes its numbers; chunk ids are read as their four characters.
std::uint64_t little_endian(std::span<const std::uint8_t> bytes) {
  std::uint64_t n = 0;
  for (std::size_t i = bytes.size(); i > 0; --i) n = n << 8 | bytes[i - 1];
  return n;
}

std::uint32_t id_at(std::span<const std::uint8_t> bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

using Status = std::expected<void, std::string>;

struct Chunk {
  std::uint32_t id = 0;
  std::uint64_t begin = 0, size = 0;  // the body, after the 8-byte header
};

// The sizes that an RF64 or BW64 file keeps in its 'ds64' chunk.
struct Ds64 {
  std::uint64_t riff = 0, data = 0, samples = 0;
  std::vector<std::pair<std::uint32_t, std::uint64_t>> table;  // other chunks' sizes
};

// What the walk has found so far.
struct Found {
  std::optional<std::uint32_t> format, rate, block;
  std::optional<std::uint64_t> fact, time_reference;
  std::optional<Chunk> data;
  bool done() const {
    if (!format || !data) return false;
    return fact || std::ranges::find(kUncompressed, *format) != kUncompressed.end();
  }
};

struct Walker {
  const ClipBytes& clip;
  bool wide = false;  // RF64 or BW64
  Ds64 ds64;
  Found found;
};

// Reads N bytes of a chunk's body at `at`, which the chunk must hold.
template <std::size_t N>
std::expected<std::array<std::uint8_t, N>, std::string> read_in(const Walker& w, const Chunk& chunk,
                                                                std::uint64_t at) {
  if (at > chunk.size || chunk.size - at < N)
    return std::unexpected("its " + four_cc_name(chunk.id) +
                           " chunk is too short for what it holds");
  std::array<std::uint8_t, N> bytes;
  if (!w.clip.read(chunk.begin + at, bytes)) return std::unexpected("the file could not be read");
  return bytes;
}

// The chunk's size: its header's, or in an RF64 or BW64 file the one 'ds64' keeps for it.
std::expected<std::uint64_t, std::string> chunk_size(const Walker& w, std::uint32_t id,
                                                     std::uint32_t size) {
  if (!w.wide || size != kSizeInDs64) return size;
  if (id == kData) return w.ds64.data;
  for (const auto& [table_id, table_size] : w.ds64.table)
    if (table_id == id) return table_size;
  return std::unexpected("its " + four_cc_name(id) + " chunk gives its size nowhere");
}

Status read_ds64(Walker& w, const Chunk& chunk) {
  auto sizes = read_in<28>(w, chunk, 0);
  if (!sizes) return std::unexpected(sizes.error());
  const std::span<const std::uint8_t> s(*sizes);
  w.ds64.riff = little_endian(s.first(8));
  w.ds64.data = little_endian(s.subspan(8, 8));
  w.ds64.samples = little_endian(s.subspan(16, 8));
  const auto entries = static_cast<std::uint32_t>(little_endian(s.subspan(24, 4)));
  if (entries > kMaxTableEntries) return std::unexpected("its 'ds64' chunk is damaged");
  for (std::uint32_t i = 0; i < entries; ++i) {
    auto entry = read_in<12>(w, chunk, 28 + std::uint64_t{i} * 12);
    if (!entry) return std::unexpected(entry.error());
    w.ds64.table.emplace_back(id_at(*entry), little_endian(std::span(*entry).subspan(4)));
  }
  return {};
}

Status read_format(Walker& w, const Chunk& chunk) {
  auto fields = read_in<16>(w, chunk, 0);
  if (!fields) return std::unexpected(fields.error());
  const std::span<const std::uint8_t> f(*fields);
  std::uint32_t format = static_cast<std::uint32_t>(little_endian(f.first(2)));
  if (format == kExtensible && chunk.size >= 26) {
    auto sub_format = read_in<2>(w, chunk, 24);
    if (!sub_format) return std::unexpected(sub_format.error());
    format = static_cast<std::uint32_t>(little_endian(*sub_format));
  }
  w.found.format = format;
  w.found.rate = static_cast<std::uint32_t>(little_endian(f.subspan(4, 4)));
  w.found.block = static_cast<std::uint32_t>(little_endian(f.subspan(12, 2)));
  return {};
}

Status read_chunk(Walker& w, const Chunk& chunk) {
  if (chunk.id == kFmt && !w.found.format) return read_format(w, chunk);
  if (chunk.id == kData && !w.found.data) w.found.data = chunk;
  if (chunk.id == kFact && !w.found.fact && chunk.size >= 4) {
    auto count = read_in<4>(w, chunk, 0);
    if (!count) return std::unexpected(count.error());
    const auto samples = static_cast<std::uint32_t>(little_endian(*count));
    w.found.fact = w.wide && samples == kSizeInDs64 ? w.ds64.samples : samples;
  }
  // Only a time reference before the sound is read: the walk ends at the sound.
  if (chunk.id == kBext && !w.found.data && chunk.size >= kTimeReferenceAt + 8) {
    auto reference = read_in<8>(w, chunk, kTimeReferenceAt);
    if (!reference) return std::unexpected(reference.error());
    w.found.time_reference = little_endian(*reference);
  }
  return {};
}

// Walks the chunks inside the RIFF chunk's body, [12, end), until what the count needs is found.
Status walk_chunks(Walker& w, std::uint64_t end) {
  int chunks = 0;
  for (std::uint64_t at = 12; !w.found.done() && end - at >= 8;) {
    if (++chunks > kMaxChunks) return std::unexpected("it holds too many chunks");
    std::array<std::uint8_t, 8> header;
    if (!w.clip.read(at, header)) return std::unexpected("the file could not be read");
    const std::uint32_t id = id_at(header);
    auto size =
        chunk_size(w, id, static_cast<std::uint32_t>(little_endian(std::span(header).subspan(4))));
    if (!size) return std::unexpected(size.error());
    if (*size > end - at - 8)
      return std::unexpected(
          "its " + four_cc_name(id) +
          " chunk runs past the end of what holds it: the file may be cut short");
    const Chunk chunk{id, at + 8, *size};
    if (id == kDs64 && at == 12 && w.wide) {
      if (Status read = read_ds64(w, chunk); !read) return read;
    } else if (Status read = read_chunk(w, chunk); !read) {
      return read;
    }
    // A chunk of an odd size is followed by a pad byte, which the file's last chunk may lack.
    at = chunk.begin + *size + (*size & 1);
    if (at > end) break;
  }
  return {};
}

// The end of the RIFF chunk, or of the file where the file ends first.
std::expected<std::uint64_t, std::string> riff_end(Walker& w) {
  if (w.clip.size < 12) return std::unexpected("it is no WAVE file");
  std::array<std::uint8_t, 12> header;
  if (!w.clip.read(0, header)) return std::unexpected("the file could not be read");
  const std::uint32_t id = id_at(header);
  if ((id != kRiff && id != kRf64 && id != kBw64) || id_at(std::span(header).subspan(8)) != kWave)
    return std::unexpected("it is no WAVE file");
  w.wide = id != kRiff;
  std::uint64_t size = little_endian(std::span(header).subspan(4, 4));
  if (w.wide && size == kSizeInDs64) {
    // 'ds64' is the first chunk, and its first field the RIFF chunk's size.
    if (w.clip.size < 36) return std::unexpected("it is cut short before its 'ds64' chunk");
    std::array<std::uint8_t, 8> ds64;
    std::array<std::uint8_t, 8> riff;
    if (!w.clip.read(12, ds64) || !w.clip.read(20, riff))
      return std::unexpected("the file could not be read");
    if (id_at(ds64) != kDs64) return std::unexpected("it has no 'ds64' chunk for its sizes");
    size = little_endian(riff);
  }
  // The size counts "WAVE" and the chunks after it.
  if (size < 4) return std::unexpected("its RIFF chunk is damaged");
  return std::min(size, w.clip.size - 8) + 8;
}

std::expected<std::uint64_t, std::string> sample_frames(const Found& found) {
  if (!found.format) return std::unexpected("it has no 'fmt ' chunk");
  if (!found.data) return std::unexpected("it has no 'data' chunk");
  // A recorder writes the size when it finishes the roll: one that lost its power leaves 0.
  if (found.data->size == 0)
    return std::unexpected("its 'data' chunk gives no size: the recording may not have finished");
  if (std::ranges::find(kUncompressed, *found.format) == kUncompressed.end()) {
    if (found.fact) return *found.fact;
    char code[8];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(*found.format & 0xFFFF));
    return std::unexpected("its sound is compressed, in format 0x" + std::string(code) +
                           ", and it gives no count of its samples");
  }
  if (*found.block == 0) return std::unexpected("its 'fmt ' chunk gives no block size");
  return found.data->size / *found.block;
}

}  // namespace

std::expected<WaveSamples, std::string> wave_samples(const ClipBytes& clip) {
  Walker w{clip, false, {}, {}};
  auto end = riff_end(w);
  if (!end) return std::unexpected(end.error());
  if (Status walked = walk_chunks(w, *end); !walked) return std::unexpected(walked.error());
  auto frames = sample_frames(w.found);
  if (!frames) return std::unexpected(frames.error());
  if (*w.found.rate == 0) return std::unexpected("its 'fmt ' chunk gives no sample rate");
  return WaveSamples{*frames, *w.found.rate, w.found.time_reference, w.found.data->begin,
                     w.found.data->size};
}
