#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "quicktime_movie.h"

// A track's samples as runs, in decode order: from its sample tables ('stts' with 'ctts'), then
// from the fragments after the movie ('moof', 'traf', 'trun'), read by the bounded walk.

// `count` samples, the first decoded at `decode` (in the track's media units), each lasting
// `duration` and shown `offset` after its decode time.
struct SampleRun {
  std::int64_t decode = 0;
  std::uint64_t count = 0;
  std::uint32_t duration = 0;
  std::int32_t offset = 0;
  // In a fragment: where the first sample's bytes lie, and its sample description.
  std::uint64_t data = 0;
  std::uint32_t description = 0;
};

// True to go on to the next run, false to stop there.
using RunVisit = std::function<std::expected<bool, std::string>(const SampleRun&)>;

// Calls `visit` with each run of the track's samples in its tables, then in the fragments, where
// the movie has them. A fragment whose samples run past the end of the file (a recording cut
// off) ends the walk: only the samples whose bytes the file holds are visited.
Status each_sample_run(Walker& w, const Movie& movie, const Track& track, const RunVisit& visit);

// Where the first sample of the track lies, and which sample description it uses, counted from
// 1: in its tables, or else in the first fragment that holds it.
struct FirstSample {
  std::uint64_t offset;
  std::uint32_t description;
};
std::expected<FirstSample, std::string> first_sample(Walker& w, const Movie& movie,
                                                     const Track& track);
