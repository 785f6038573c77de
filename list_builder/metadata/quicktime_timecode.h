#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "clip_file.h"

// The start of a QuickTime or MP4 file's timecode track: the frame number of its first sample
// and how long a frame of the track lasts. ExifTool says such a track is there but not where it
// starts, so this one value is read from the file itself, and nothing else is.

// What the timecode track's sample description and first sample say.
struct TrackStart {
  std::uint32_t frame_number = 0;    // the first sample: frames counted from midnight
  std::uint32_t time_scale = 0;      // units a second
  std::uint32_t frame_duration = 0;  // units a frame
  std::uint32_t frames_per_second = 0;
  bool drop_frame = false;
  std::uint64_t offset = 0;  // where the frame number stands in the file
};

// Finds the timecode track (the one the video track names, else the first) and reads the frame
// number of its first sample. The error says in a few words what is wrong with the file.
std::expected<TrackStart, std::string> timecode_track_start(const ClipBytes& clip);

// Opens the file (with_clip_bytes) and reads the start of its timecode track.
std::expected<TrackStart, std::string> read_timecode_track_start(const std::filesystem::path& file);
