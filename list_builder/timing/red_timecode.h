#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clip_start.h"

// A RED clip's start timecode, StartTimecode as ExifTool gives it. RED's timecode never drops
// frames; above 30 frames a second it counts at half the clip's rate.

// One file of a RED clip, which a clip longer than a file's 4 GB spans over several of: its
// frames and the start timecode that its header gives, where it gives one.
struct RedSegment {
  std::int64_t frames = 0;
  std::optional<std::string> start;
};

// The start that the label `text` gives in the clip's counting, and whether it was counted at
// half the clip's rate: above 30 frames a second, where its frames field stays below half.
struct RedStart {
  ClipStart start;
  bool half_rate = false;
};
std::optional<RedStart> red_start(std::string_view text, const Counting& counting);

// The files of a spanned clip whose start does not follow on from the file before it, by their
// place in the set (1 for _002), where both starts can be read.
std::vector<std::size_t> red_breaks(const std::vector<RedSegment>& segments,
                                    const Counting& counting);
