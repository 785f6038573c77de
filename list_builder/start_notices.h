#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "clip_timing.h"

// The words after the walk about the listed clips' starts: where they came from, and the clips
// whose own counting the list does not share, so that their source timecodes were moved or
// relabelled.

// The listed clips that count otherwise than the list, of one counting, in the walk's order.
struct CountingGroup {
  Counting counting;
  std::int64_t clips = 0;
  std::vector<std::string> names;  // the first few, as they are shown, in quotes
  // The first clip's start as it counts it, and as the list writes it.
  std::string own_label;
  std::string list_label;
};

struct StartSummary {
  std::int64_t clips = 0;  // the listed clips
  // The listed clips by where their starts came from, StartFrom::nothing left uncounted.
  std::array<std::int64_t, static_cast<std::size_t>(StartFrom::nothing)> by_source{};
  std::vector<CountingGroup> otherwise;  // in the order the walk found them
};

// Counts a listed clip, shown as `shown`, timed at the list's `rate`.
void count_clip_start(const ClipTiming& timing, const FrameRate& rate, const std::string& shown,
                      StartSummary& summary);

// The lines after the walk about the starts: one about where they came from where any came from
// a clip's own file, then a line for each counting that differs from the list's, and one that
// names the rate most clips share where it is not the list's.
std::vector<std::string> start_lines(const StartSummary& summary, const FrameRate& rate);
