#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clip_timing.h"
#include "file_kind.h"
#include "timecode.h"
#include "walk_clip.h"

// One clip's trip: ExifTool's run on it (with its Sony XML beside it), the start of its timecode
// track where ExifTool cannot give it, its timing and the words about it. It touches no console
// and no list, so that clips can be read side by side and taken in the walk's order.

// What every clip of a run is read with.
struct ClipSettings {
  const FrameRate* rate;
  Timecode handles;
  std::string handles_answer;  // as typed, for the words about a clip too short for them
};

// What reading one clip gives the dialogue to print and append.
struct ClipReading {
  enum class Outcome {
    event,        // `timing.times` holds its event, not yet placed on the record day
    unread,       // the file could not be read: `lines` say why
    no_event,     // read, but it gives no event: `timing` and `kind` say why
    no_exiftool,  // ExifTool no longer runs: `lines` hold the one line that ends the run
  };
  Outcome outcome = Outcome::unread;
  std::vector<std::string> lines;  // the clip's notices, in order, none of them empty
  ClipTiming timing = {};
  FileKind kind = {};
  // What ExifTool said where it stopped while reading the clip, for the lines after the walk.
  std::optional<std::string> exiftool_said = std::nullopt;
  // The clip's ExifTool or its file did not answer in time, as on a share that stopped
  // answering.
  bool timed_out = false;
};

// Reads the clip that the walk found as `clip`.
ClipReading read_clip(const WalkClip& clip, const ClipSettings& settings);
