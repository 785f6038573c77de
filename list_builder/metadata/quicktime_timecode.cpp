#include "quicktime_timecode.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

// Bounds for a damaged or hostile file: how deep boxes are followed into each other (a track's
// tables lie three deep), how many box headers are read in all, how many tracks are kept and
// how many tracks one reference may name. Real clips stay far inside each.
constexpr int kMaxDepth = 6;
constexpr int kMaxBoxes = 20000;
constexpr std::size_t kMaxTracks = 256;
constexpr std::size_t kMaxReferences = 16;

constexpr std::uint32_t box_type(const char (&name)[5]) {
  return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
         std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

constexpr std::uint32_t kMoov = box_type("moov"), kTrak = box_type("trak"),
                        kTkhd = box_type("tkhd"), kTref = box_type("tref"),
                        kTmcd = box_type("tmcd"), kMdia = box_type("mdia"),
                        kHdlr = box_type("hdlr"), kMinf = box_type("minf"),
                        kStbl = box_type("stbl"), kStsd = box_type("stsd"),
                        kStsc = box_type("stsc"), kStco = box_type("stco"),
                        kCo64 = box_type("co64"), kVide = box_type("vide");

// A span of the file: [begin, end).
struct Range {
  std::uint64_t begin = 0, end = 0;
  std::uint64_t size() const { return end - begin; }
};

struct Box {
  std::uint32_t type;
  Range body;  // after the header
};

// What the reader keeps of one track: its id, its kind and where its tables are.
struct Track {
  std::uint32_t id = 0;
  std::uint32_t handler = 0;
  std::vector<std::uint32_t> timecode_refs;  // the tracks its tref/tmcd names
  std::optional<Range> descriptions, sample_chunks, chunk_offsets;
  bool offsets_64 = false;
};

// The file and how many box headers have been read from it.
struct Walker {
  const ClipBytes& clip;
  int boxes = 0;
};

using Status = std::expected<void, std::string>;

std::string type_name(std::uint32_t type) {
  std::string name = "'";
  for (int shift = 24; shift >= 0; shift -= 8) {
    char c = static_cast<char>(type >> shift);
    name += c >= 0x20 && c < 0x7f ? c : '?';
  }
  return name + "'";
}

std::uint64_t big_endian(std::span<const std::uint8_t> bytes) {
  std::uint64_t n = 0;
  for (std::uint8_t b : bytes) n = n << 8 | b;
  return n;
}

// Reads bytes that lie inside `range` at `offset`; the range is always inside the file.
template <std::size_t N>
std::expected<std::array<std::uint8_t, N>, std::string> read_in(Walker& w, Range range,
                                                                std::uint64_t offset) {
  if (offset < range.begin || offset > range.end || range.end - offset < N)
    return std::unexpected("a box is too short for what it holds");
  std::array<std::uint8_t, N> bytes;
  if (!w.clip.read(offset, bytes)) return std::unexpected("the file could not be read");
  return bytes;
}

// The box at `at` inside `parent`, or nothing at the parent's end. Its size is checked against
// what remains of the parent before anything inside it is read.
std::expected<std::optional<Box>, std::string> next_box(Walker& w, Range parent, std::uint64_t at) {
  if (at == parent.end) return std::nullopt;
  if (++w.boxes > kMaxBoxes) return std::unexpected("it holds too many boxes");
  auto header = read_in<8>(w, parent, at);
  if (!header) return std::unexpected(header.error());
  const std::uint32_t type = static_cast<std::uint32_t>(big_endian(std::span(*header).subspan(4)));
  std::uint64_t size = big_endian(std::span(*header).first(4));
  std::uint64_t header_size = 8;
  if (size == 1) {  // a 64-bit size follows the type
    auto large = read_in<8>(w, parent, at + 8);
    if (!large) return std::unexpected(large.error());
    size = big_endian(*large);
    header_size = 16;
  } else if (size == 0) {  // the box runs to the end of what holds it
    size = parent.end - at;
  }
  if (size < header_size || size > parent.end - at)
    return std::unexpected("its " + type_name(type) +
                           " box runs past the end of what holds it: the file may be cut short");
  return Box{type, {at + header_size, at + size}};
}

// Calls `visit` with each box inside `range`, in order.
template <class Visit>
Status each_box(Walker& w, Range range, Visit&& visit) {
  for (std::uint64_t at = range.begin;;) {
    auto box = next_box(w, range, at);
    if (!box) return std::unexpected(box.error());
    if (!*box) return {};
    if (Status done = visit(**box); !done) return done;
    at = (*box)->body.end;
  }
}

std::expected<std::uint32_t, std::string> word_at(Walker& w, Range range, std::uint64_t offset) {
  auto bytes = read_in<4>(w, range, offset);
  if (!bytes) return std::unexpected(bytes.error());
  return static_cast<std::uint32_t>(big_endian(*bytes));
}

// The track's id from its header: a version 1 header has 64-bit times before it.
Status read_track_id(Walker& w, const Box& tkhd, Track& track) {
  auto version = read_in<1>(w, tkhd.body, tkhd.body.begin);
  if (!version) return std::unexpected(version.error());
  auto id = word_at(w, tkhd.body, tkhd.body.begin + ((*version)[0] == 1 ? 20 : 12));
  if (!id) return std::unexpected(id.error());
  track.id = *id;
  return {};
}

Status read_references(Walker& w, const Box& refs, Track& track) {
  for (std::uint64_t at = refs.body.begin;
       refs.body.end - at >= 4 && track.timecode_refs.size() < kMaxReferences; at += 4) {
    auto id = word_at(w, refs.body, at);
    if (!id) return std::unexpected(id.error());
    track.timecode_refs.push_back(*id);
  }
  return {};
}

// Reads what the reader keeps of a track from the boxes inside `range`, a box of type `parent`.
Status scan_track(Walker& w, Range range, std::uint32_t parent, int depth, Track& track) {
  if (depth > kMaxDepth) return std::unexpected("its boxes lie too deep inside each other");
  return each_box(w, range, [&](const Box& box) -> Status {
    const std::uint32_t t = box.type;
    if (t == kTref || t == kMdia || t == kMinf || t == kStbl)
      return scan_track(w, box.body, t, depth + 1, track);
    if (t == kTkhd && parent == kTrak) return read_track_id(w, box, track);
    if (t == kTmcd && parent == kTref) return read_references(w, box, track);
    if (t == kHdlr && parent == kMdia) {
      auto handler = word_at(w, box.body, box.body.begin + 8);
      if (!handler) return std::unexpected(handler.error());
      track.handler = *handler;
    }
    if (parent != kStbl) return {};
    if (t == kStsd) track.descriptions = box.body;
    if (t == kStsc) track.sample_chunks = box.body;
    if (t == kStco || t == kCo64) {
      track.chunk_offsets = box.body;
      track.offsets_64 = t == kCo64;
    }
    return {};
  });
}

std::expected<std::vector<Track>, std::string> movie_tracks(Walker& w) {
  // The movie box may stand before or after the media data; the walk stops at it, so that
  // nothing after it is read.
  const Range file{0, w.clip.size};
  std::optional<Range> movie;
  for (std::uint64_t at = 0; !movie;) {
    auto box = next_box(w, file, at);
    if (!box && at == 0) return std::unexpected("it is no QuickTime or MP4 file");
    if (!box) return std::unexpected(box.error());
    if (!*box) return std::unexpected("it has no movie box");
    if ((*box)->type == kMoov) movie = (*box)->body;
    at = (*box)->body.end;
  }
  std::vector<Track> tracks;
  Status read = each_box(w, *movie, [&](const Box& box) -> Status {
    if (box.type != kTrak) return {};
    if (tracks.size() == kMaxTracks) return std::unexpected("it holds too many tracks");
    tracks.emplace_back();
    return scan_track(w, box.body, kTrak, 1, tracks.back());
  });
  if (!read) return std::unexpected(read.error());
  return tracks;
}

// The timecode track that a video track names, else the first timecode track.
const Track* timecode_track(const std::vector<Track>& tracks) {
  for (const Track& video : tracks) {
    if (video.handler != kVide) continue;
    for (std::uint32_t id : video.timecode_refs)
      for (const Track& track : tracks)
        if (track.id == id && track.handler == kTmcd) return &track;
  }
  for (const Track& track : tracks)
    if (track.handler == kTmcd) return &track;
  return nullptr;
}

// The sample description that the first chunk's samples use: the `index`th, counted from 1.
std::expected<Box, std::string> description(Walker& w, Range descriptions, std::uint32_t index) {
  auto count = word_at(w, descriptions, descriptions.begin + 4);
  if (!count) return std::unexpected(count.error());
  if (index == 0 || index > *count)
    return std::unexpected("its timecode track names a sample description it does not have");
  const Range entries{std::min(descriptions.begin + 8, descriptions.end), descriptions.end};
  std::uint64_t at = entries.begin;
  for (std::uint32_t i = 1;; ++i) {
    auto entry = next_box(w, entries, at);
    if (!entry) return std::unexpected(entry.error());
    if (!*entry)
      return std::unexpected("its timecode track names a sample description it does not have");
    if (i == index) return **entry;
    at = (*entry)->body.end;
  }
}

// Where the first sample of the track lies, and which sample description it uses.
struct FirstSample {
  std::uint64_t offset;
  std::uint32_t description;
};

std::expected<FirstSample, std::string> first_sample(Walker& w, const Track& track) {
  const std::string damaged = "its timecode track's sample tables are damaged";
  if (!track.sample_chunks || !track.chunk_offsets || !track.descriptions)
    return std::unexpected("its timecode track has no sample tables");
  auto chunk_runs = word_at(w, *track.sample_chunks, track.sample_chunks->begin + 4);
  if (!chunk_runs) return std::unexpected(chunk_runs.error());
  auto chunks = word_at(w, *track.chunk_offsets, track.chunk_offsets->begin + 4);
  if (!chunks) return std::unexpected(chunks.error());
  if (*chunk_runs == 0 || *chunks == 0) return std::unexpected("its timecode track has no samples");
  // The first run of chunks: its first chunk, samples in each chunk, sample description.
  auto run = read_in<12>(w, *track.sample_chunks, track.sample_chunks->begin + 8);
  if (!run) return std::unexpected(run.error());
  if (big_endian(std::span(*run).first(4)) != 1 || big_endian(std::span(*run).subspan(4, 4)) == 0)
    return std::unexpected(damaged);
  // The first sample stands at the start of the first chunk.
  const std::uint64_t at = track.chunk_offsets->begin + 8;
  std::uint64_t offset;
  if (track.offsets_64) {
    auto wide = read_in<8>(w, *track.chunk_offsets, at);
    if (!wide) return std::unexpected(wide.error());
    offset = big_endian(*wide);
  } else {
    auto narrow = word_at(w, *track.chunk_offsets, at);
    if (!narrow) return std::unexpected(narrow.error());
    offset = *narrow;
  }
  return FirstSample{offset, static_cast<std::uint32_t>(big_endian(std::span(*run).subspan(8)))};
}

// The timecode sample description: flags, time scale, frame duration and frames a second after
// 6 reserved bytes, the data reference index and 4 more reserved bytes.
std::expected<TrackStart, std::string> timecode_format(Walker& w, const Box& entry) {
  if (entry.type != kTmcd)
    return std::unexpected("its timecode track's sample description is not a timecode one");
  auto fields = read_in<25>(w, entry.body, entry.body.begin);
  if (!fields) return std::unexpected(fields.error());
  const std::span<const std::uint8_t> f(*fields);
  TrackStart start;
  start.drop_frame = (big_endian(f.subspan(12, 4)) & 1) != 0;
  start.time_scale = static_cast<std::uint32_t>(big_endian(f.subspan(16, 4)));
  start.frame_duration = static_cast<std::uint32_t>(big_endian(f.subspan(20, 4)));
  start.frames_per_second = f[24];
  if (start.time_scale == 0 || start.frame_duration == 0 || start.frames_per_second == 0)
    return std::unexpected("its timecode track gives no frame rate");
  return start;
}

}  // namespace

std::expected<TrackStart, std::string> timecode_track_start(const ClipBytes& clip) {
  Walker w{clip};
  auto tracks = movie_tracks(w);
  if (!tracks) return std::unexpected(tracks.error());
  const Track* track = timecode_track(*tracks);
  if (track == nullptr) return std::unexpected("it has no timecode track");
  auto sample = first_sample(w, *track);
  if (!sample) return std::unexpected(sample.error());
  auto entry = description(w, *track->descriptions, sample->description);
  if (!entry) return std::unexpected(entry.error());
  auto start = timecode_format(w, *entry);
  if (!start) return std::unexpected(start.error());
  if (sample->offset > clip.size || clip.size - sample->offset < 4)
    return std::unexpected(
        "its first timecode sample lies past the end of the file: the file "
        "may be cut short");
  auto frame = word_at(w, {sample->offset, clip.size}, sample->offset);
  if (!frame) return std::unexpected(frame.error());
  start->frame_number = *frame;
  start->offset = sample->offset;
  return start;
}

std::expected<TrackStart, std::string> read_timecode_track_start(
    const std::filesystem::path& file) {
  std::expected<TrackStart, std::string> start;
  auto opened =
      with_clip_bytes(file, [&](const ClipBytes& clip) { start = timecode_track_start(clip); });
  if (!opened) return std::unexpected(opened.error());
  return start;
}
