#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "clip_start.h"

// What a QuickTime or MP4 timecode track gives of its start: the frame number of its first
// sample and what its sample description says of its rate.
struct TrackTimecode {
  std::int64_t frame_number = 0;
  std::uint32_t time_scale = 0;         // units a second
  std::uint32_t frame_duration = 0;     // units a frame
  std::uint32_t frames_per_second = 0;  // the description's frames-a-second byte
  bool drop = false;
};

// How a timecode track counts, and whether its frames-a-second byte disagrees with that.
struct TrackCounting {
  Counting counting;
  bool byte_disagrees = false;
  // The track sets the drop-frame flag at a rate that no clock drops frames at (24, 25), as
  // phone camera apps write it: it is counted as non-drop, as editing systems read it.
  bool drop_flag_ignored = false;
};

// The counting of a timecode track. Its nominal rate is its time scale over its frame duration,
// rounded (90000 / 3003 is 30), as editing systems read it; the frames-a-second byte only
// confirms it. A byte one below (29 at 29.97, as some cameras write it) counts as the rounded
// rate; any other that differs is named by `byte_disagrees`. The error says why no clock
// counts as the track says.
std::expected<TrackCounting, std::string> track_counting(const TrackTimecode& track);
