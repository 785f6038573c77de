#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "quicktime_edits.h"

// The start of a QuickTime or MP4 file's timecode track: the frame number of the first frame
// the movie shows and how long a frame of the track lasts. ExifTool says such a track is there
// but not where it starts, so this one value is read from the file itself.

// What the timecode track's sample description and first sample say.
struct TrackStart {
  // The frame the movie shows first, counted from midnight: the first sample's number moved by
  // the edit lists of the video and timecode tracks (a clip cut from a longer one shows its
  // source from a later frame on).
  std::int64_t frame_number = 0;
  std::uint32_t sample_number = 0;   // the first sample's own frame number
  std::uint32_t time_scale = 0;      // units a second
  std::uint32_t frame_duration = 0;  // units a frame
  std::uint32_t frames_per_second = 0;
  bool drop_frame = false;
  std::uint64_t offset = 0;  // where the first sample's frame number stands in the file
};

// Finds the timecode track (the one the video track names, else the first) and reads the frame
// number of its first sample, in the movie's tables or its fragments; `picture` is walked for
// only where edit lists move the start. The error says in a few words what is wrong with the
// file.
std::expected<TrackStart, std::string> timecode_track_start(Walker& w, const Movie& movie,
                                                            MoviePicture& picture);
