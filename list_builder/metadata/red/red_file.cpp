#include "red_file.h"

#include <algorithm>
#include <array>
#include <span>

#include "four_cc.h"

namespace {

// An atom's head: its size, counted from its first byte, and its tag.
constexpr std::uint64_t kHead = 8;
// The end block: its head, four offsets, the video and sound frame counts and six more words.
constexpr std::uint64_t kEndBlock = 56;
constexpr std::uint64_t kVideoCountAt = 0x18;
// The directory's tag of the start timecode, and the sizes ExifTool takes a directory to have.
constexpr std::uint16_t kStartTimecode = 0x1001;
constexpr std::uint64_t kLeastDirectory = 300, kMostDirectory = 2048;

std::uint32_t u32(std::span<const std::uint8_t> b) {
  return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}
std::uint16_t u16(std::span<const std::uint8_t> b) {
  return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
}

struct Atom {
  std::uint64_t size = 0;
  std::uint32_t tag = 0;
};

// The atom at `offset`, where it lies whole inside the file.
std::optional<Atom> atom_at(const ClipBytes& clip, std::uint64_t offset) {
  std::array<std::uint8_t, kHead> head{};
  if (offset > clip.size || clip.size - offset < kHead || !clip.read(offset, head))
    return std::nullopt;
  const Atom atom{u32(head), u32(std::span(head).subspan(4))};
  if (atom.size < kHead || atom.size > clip.size - offset) return std::nullopt;
  return atom;
}

bool is_frame_at(const ClipBytes& clip, std::uint64_t offset) {
  auto atom = atom_at(clip, offset);
  return atom && atom->tag == four_cc("REDV");
}

std::optional<std::uint32_t> word_at(const ClipBytes& clip, std::uint64_t offset) {
  std::array<std::uint8_t, 4> word{};
  if (offset > clip.size || clip.size - offset < word.size() || !clip.read(offset, word))
    return std::nullopt;
  return u32(word);
}

// The end block's count, where the index it points at holds just that many frames, the first
// and the last of them frames; else why not.
std::expected<std::int64_t, std::string> end_block_frames(const ClipBytes& clip) {
  const std::string disagrees = "its end block does not agree with its frame index";
  if (clip.size < kEndBlock) return std::unexpected(std::string("it has no end block"));
  const std::uint64_t end = clip.size - kEndBlock;
  auto block = atom_at(clip, end);
  if (!block || block->size != kEndBlock ||
      (block->tag != four_cc("REOB") && block->tag != four_cc("REOF") &&
       block->tag != four_cc("REOS")))
    return std::unexpected(std::string("it has no end block"));
  auto index_at = word_at(clip, end + kHead);
  auto count = word_at(clip, end + kVideoCountAt);
  if (!index_at || !count || *count == 0) return std::unexpected(disagrees);
  auto index = atom_at(clip, *index_at);
  if (!index || index->tag != four_cc("RDVO")) return std::unexpected(disagrees);
  const std::uint64_t entries = (index->size - kHead) / 4;
  if (*count > entries) return std::unexpected(disagrees);
  const std::uint64_t first = *index_at + kHead, last = first + 4 * (*count - 1);
  auto first_frame = word_at(clip, first), last_frame = word_at(clip, last);
  // An index may hold zeros after its frames, never a frame more.
  auto after = *count < entries ? word_at(clip, last + 4) : std::optional<std::uint32_t>(0);
  if (!first_frame || !last_frame || !after || *after != 0) return std::unexpected(disagrees);
  if (!is_frame_at(clip, *first_frame) || !is_frame_at(clip, *last_frame))
    return std::unexpected(disagrees);
  return *count;
}

// The frames a walk of the atoms from the header to the file's end meets; `why` says why the end
// block did not count them.
std::expected<std::int64_t, std::string> walked_frames(const ClipBytes& clip,
                                                       const std::string& why) {
  std::int64_t frames = 0;
  std::uint64_t offset = 0;
  for (std::uint64_t atoms = 0; offset < clip.size; ++atoms) {
    if (atoms == kMostRedAtoms)
      return std::unexpected("it holds more than " + std::to_string(kMostRedAtoms) + " parts");
    auto atom = atom_at(clip, offset);
    if (!atom)
      return std::unexpected(why + ", and its parts cannot be followed past byte " +
                             std::to_string(offset));
    if (atom->tag == four_cc("REDV")) ++frames;
    offset += atom->size;
  }
  if (frames == 0) return std::unexpected(std::string("it holds no frame Kestrune knows"));
  return frames;
}

}  // namespace

std::expected<std::int64_t, std::string> red_frames(const ClipBytes& clip) {
  auto header = atom_at(clip, 0);
  if (!header || (header->tag != four_cc("RED1") && header->tag != four_cc("RED2")))
    return std::unexpected(std::string("it does not begin as a RED file does"));
  auto frames = end_block_frames(clip);
  if (frames) return *frames;
  return walked_frames(clip, frames.error());
}

std::optional<std::string> red_start_timecode(const ClipBytes& clip) {
  auto header = atom_at(clip, 0);
  if (!header) return std::nullopt;
  // A RED1 directory lies 0x22 bytes past the header, a RED2 one inside it, past its records.
  std::uint64_t at = 0;
  if (header->tag == four_cc("RED1")) {
    at = header->size + 0x22;
  } else if (header->tag == four_cc("RED2")) {
    std::array<std::uint8_t, 1> records{};
    if (header->size <= 0x40 || !clip.read(0x40, records)) return std::nullopt;
    at = 0x44 + std::uint64_t{records[0]} * 0x18;
  } else {
    return std::nullopt;
  }
  std::array<std::uint8_t, 2 + kMostDirectory> directory{};
  if (at > clip.size || clip.size - at < 2) return std::nullopt;
  const std::uint64_t readable = std::min<std::uint64_t>(directory.size(), clip.size - at);
  if (!clip.read(at, std::span(directory).first(readable))) return std::nullopt;
  const std::uint64_t length = u16(directory);
  if (length < kLeastDirectory || length >= kMostDirectory || length + 2 > readable)
    return std::nullopt;
  const std::span<const std::uint8_t> entries = std::span(directory).subspan(2, length);
  for (std::uint64_t pos = 0; pos + 4 <= entries.size();) {
    const std::uint64_t size = u16(entries.subspan(pos));
    if (size < 4 || pos + size > entries.size()) break;
    if (u16(entries.subspan(pos + 2)) == kStartTimecode) {
      std::string text(entries.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                       entries.begin() + static_cast<std::ptrdiff_t>(pos + size));
      text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
      return text;
    }
    pos += size;
  }
  return std::nullopt;
}
