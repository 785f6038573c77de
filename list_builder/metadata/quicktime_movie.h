#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "quicktime_boxes.h"

// What the readers keep of a QuickTime or MP4 movie box: each track's id, kind, time scale and
// where its tables lie, and whether its samples lie in fragments after it.

// A fragmented track's defaults (its 'trex'), for fragments that give none of their own.
struct TrackDefaults {
  std::uint32_t description = 0, duration = 0, size = 0;
};

struct Track {
  std::uint32_t id = 0;
  std::uint32_t handler = 0;
  std::vector<std::uint32_t> timecode_refs;  // the tracks its tref/tmcd names
  std::uint32_t media_scale = 0;             // its media's units a second ('mdhd')
  // Its edit list, sample descriptions, decode times, composition offsets, sample sizes,
  // chunks and their offsets, where it has them.
  std::optional<Range> edits, descriptions, times, composition, sizes, sample_chunks, chunk_offsets;
  bool offsets_64 = false;
  TrackDefaults defaults;
};

struct Movie {
  std::uint32_t scale = 0;  // the movie's units a second ('mvhd'), those of the edit lists
  std::vector<Track> tracks;
  // Set when the movie says that fragments ('moof') after it hold more samples ('mvex'): the
  // part of the file after the movie box, and the fragments' length where it is given ('mehd').
  std::optional<Range> fragments;
  std::optional<std::uint64_t> fragment_duration;
};

// Reads the movie box: the first one at the top of the file, nothing after it.
std::expected<Movie, std::string> read_movie(Walker& w);

// The first video track, or nothing.
const Track* video_track(const Movie& movie);

// The timecode track that a video track names, else the first timecode track, or nothing.
const Track* timecode_track(const Movie& movie);
