#pragma once

#include <expected>
#include <optional>
#include <string>

#include "clip_file.h"
#include "clip_timing.h"
#include "quicktime_timecode.h"

// What Kestrune reads of a QuickTime or MP4 clip's own file: the frames its picture shows and
// the start of its timecode track, both from one walk of its movie box, and of its fragments
// where it has them.

// Each value that was asked for, or why it could not be read.
struct QuickTimeValues {
  std::optional<std::expected<PictureFrames, std::string>> picture_frames;
  std::optional<std::expected<TrackStart, std::string>> track_start;
};

QuickTimeValues read_quicktime_values(const ClipBytes& clip, bool picture_frames, bool track_start);
