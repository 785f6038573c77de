#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "clip_timing.h"

// The words the run says after the walk: what the list lacks and where its events overlap.

// What the walk did, for the lines after it.
struct WalkSummary {
  std::int64_t files = 0;  // the files the walk found
  std::int64_t clips = 0;
  std::int64_t unread_files = 0;
  std::int64_t unread_folders = 0;
  std::int64_t mxf_starts = 0;             // clips timed from their MXF files
  std::int64_t track_starts = 0;           // from their timecode tracks
  std::int64_t sony_starts = 0;            // from their Sony XML
  std::int64_t avchd_starts = 0;           // from their AVCHD timecodes
  std::int64_t time_reference_starts = 0;  // from their Broadcast WAV time references
  // Clips whose events run into the next clip's hour: their numbers and names.
  std::vector<std::pair<std::int64_t, std::string>> long_clips;
};

// The line that ends a run whose walk found files but read none of them as a clip.
std::string no_clip_read_line(const std::string& folder, const WalkSummary& summary);

// Counts the clip among those timed by their files' own timecodes, where it is one.
void count_start(const ClipTiming& timing, WalkSummary& summary);

// The lines after the walk, in order; `folder` is the folder as it is shown.
std::vector<std::string> after_walk_lines(const std::string& folder, const WalkSummary& summary);
