#include "quicktime_movie.h"

namespace {

// Bounds for a damaged or hostile file: how deep boxes are followed into each other (a track's
// tables lie three deep), how many tracks are kept and how many tracks one reference may name.
constexpr int kMaxDepth = 6;
constexpr std::size_t kMaxTracks = 256;
constexpr std::size_t kMaxReferences = 16;

constexpr std::uint32_t kMoov = four_cc("moov"), kMvhd = four_cc("mvhd"), kTrak = four_cc("trak"),
                        kTkhd = four_cc("tkhd"), kTref = four_cc("tref"), kTmcd = four_cc("tmcd"),
                        kEdts = four_cc("edts"), kElst = four_cc("elst"), kMdia = four_cc("mdia"),
                        kMdhd = four_cc("mdhd"), kHdlr = four_cc("hdlr"), kMinf = four_cc("minf"),
                        kStbl = four_cc("stbl"), kStsd = four_cc("stsd"), kStts = four_cc("stts"),
                        kCtts = four_cc("ctts"), kStsz = four_cc("stsz"), kStsc = four_cc("stsc"),
                        kStco = four_cc("stco"), kCo64 = four_cc("co64"), kMvex = four_cc("mvex"),
                        kMehd = four_cc("mehd"), kTrex = four_cc("trex"), kVide = four_cc("vide");

// A full box's version, the byte before its flags.
std::expected<std::uint8_t, std::string> version_of(Walker& w, const Box& box) {
  auto version = read_in<1>(w, box.body, box.body.begin);
  if (!version) return std::unexpected(version.error());
  return (*version)[0];
}

// The time scale of a movie or media header: a version 1 header has 64-bit times before it.
std::expected<std::uint32_t, std::string> header_scale(Walker& w, const Box& header) {
  auto version = version_of(w, header);
  if (!version) return std::unexpected(version.error());
  return word_at(w, header.body, header.body.begin + (*version == 1 ? 20 : 12));
}

// The track's id from its header, placed as the time scale is in the others.
Status read_track_id(Walker& w, const Box& tkhd, Track& track) {
  auto id = header_scale(w, tkhd);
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

// Keeps where a sample table's boxes lie.
void keep_table(const Box& box, Track& track) {
  const std::uint32_t t = box.type;
  if (t == kStsd) track.descriptions = box.body;
  if (t == kStts) track.times = box.body;
  if (t == kCtts) track.composition = box.body;
  if (t == kStsz) track.sizes = box.body;
  if (t == kStsc) track.sample_chunks = box.body;
  if (t == kStco || t == kCo64) {
    track.chunk_offsets = box.body;
    track.offsets_64 = t == kCo64;
  }
}

// Reads what the reader keeps of a track from the boxes inside `range`, a box of type `parent`.
Status scan_track(Walker& w, Range range, std::uint32_t parent, int depth, Track& track) {
  if (depth > kMaxDepth) return std::unexpected("its boxes lie too deep inside each other");
  return each_box(w, range, [&](const Box& box) -> Status {
    const std::uint32_t t = box.type;
    if (t == kTref || t == kEdts || t == kMdia || t == kMinf || t == kStbl)
      return scan_track(w, box.body, t, depth + 1, track);
    if (t == kTkhd && parent == kTrak) return read_track_id(w, box, track);
    if (t == kTmcd && parent == kTref) return read_references(w, box, track);
    if (t == kElst && parent == kEdts) track.edits = box.body;
    if (t == kMdhd && parent == kMdia) {
      auto scale = header_scale(w, box);
      if (!scale) return std::unexpected(scale.error());
      track.media_scale = *scale;
    }
    if (t == kHdlr && parent == kMdia) {
      auto handler = word_at(w, box.body, box.body.begin + 8);
      if (!handler) return std::unexpected(handler.error());
      track.handler = *handler;
    }
    if (parent == kStbl) keep_table(box, track);
    return {};
  });
}

// The movie's fragment defaults: each track's 'trex', and the fragments' length in 'mehd'.
Status read_extends(Walker& w, const Box& mvex, Movie& movie) {
  return each_box(w, mvex.body, [&](const Box& box) -> Status {
    if (box.type == kMehd) {
      auto version = version_of(w, box);
      if (!version) return std::unexpected(version.error());
      if (*version == 1) {
        auto wide = read_in<8>(w, box.body, box.body.begin + 4);
        if (!wide) return std::unexpected(wide.error());
        movie.fragment_duration = big_endian(*wide);
      } else {
        auto narrow = word_at(w, box.body, box.body.begin + 4);
        if (!narrow) return std::unexpected(narrow.error());
        movie.fragment_duration = *narrow;
      }
    }
    if (box.type != kTrex) return {};
    auto fields = read_in<20>(w, box.body, box.body.begin + 4);
    if (!fields) return std::unexpected(fields.error());
    const std::span<const std::uint8_t> f(*fields);
    const auto id = static_cast<std::uint32_t>(big_endian(f.first(4)));
    for (Track& track : movie.tracks)
      if (track.id == id)
        track.defaults = {static_cast<std::uint32_t>(big_endian(f.subspan(4, 4))),
                          static_cast<std::uint32_t>(big_endian(f.subspan(8, 4))),
                          static_cast<std::uint32_t>(big_endian(f.subspan(12, 4)))};
    return {};
  });
}

}  // namespace

std::expected<Movie, std::string> read_movie(Walker& w) {
  // The movie box may stand before or after the media data; the walk stops at it, so that
  // nothing after it is read.
  const Range file{0, w.clip.size};
  std::optional<Range> body;
  for (std::uint64_t at = 0; !body;) {
    auto box = next_box(w, file, at);
    if (!box && at == 0) return std::unexpected("it is no QuickTime or MP4 file");
    if (!box) return std::unexpected(box.error());
    if (!*box) return std::unexpected("it has no movie box");
    if ((*box)->type == kMoov) body = (*box)->body;
    at = (*box)->body.end;
  }
  Movie movie;
  std::optional<Box> extends;
  Status read = each_box(w, *body, [&](const Box& box) -> Status {
    if (box.type == kMvhd) {
      auto scale = header_scale(w, box);
      if (!scale) return std::unexpected(scale.error());
      movie.scale = *scale;
    }
    if (box.type == kMvex) extends = box;
    if (box.type != kTrak) return {};
    if (movie.tracks.size() == kMaxTracks) return std::unexpected("it holds too many tracks");
    movie.tracks.emplace_back();
    return scan_track(w, box.body, kTrak, 1, movie.tracks.back());
  });
  if (!read) return std::unexpected(read.error());
  // The fragment defaults name tracks, which may come after them in the movie box.
  if (extends) {
    if (Status defaults = read_extends(w, *extends, movie); !defaults)
      return std::unexpected(defaults.error());
    movie.fragments = Range{body->end, w.clip.size};
  }
  return movie;
}

const Track* video_track(const Movie& movie) {
  for (const Track& track : movie.tracks)
    if (track.handler == kVide) return &track;
  return nullptr;
}

const Track* timecode_track(const Movie& movie) {
  for (const Track& video : movie.tracks) {
    if (video.handler != kVide) continue;
    for (std::uint32_t id : video.timecode_refs)
      for (const Track& track : movie.tracks)
        if (track.id == id && track.handler == kTmcd) return &track;
  }
  for (const Track& track : movie.tracks)
    if (track.handler == kTmcd) return &track;
  return nullptr;
}
