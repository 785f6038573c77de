#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An image sequence (DPX, OpenEXR, CinemaDNG, TIFF, ARRIRAW frames, as scans, VFX pulls and
// RAW recorders deliver them) is one clip: the frames of one folder whose names differ only in
// one number, with no number missing between them.

// A frame's name split round its number: the last run of digits in the name.
struct FrameName {
  std::string prefix;
  std::int64_t number = 0;
  std::size_t digits = 0;
  std::string suffix;
};

// The parts of an image frame's name (.dpx, .exr, .dng, .tif, .tiff, .ari in any case) that
// holds a number of at most 15 digits; nothing for any other name.
std::optional<FrameName> frame_name(std::string_view name);

// The numbered frames of one run, first to last.
struct FrameRun {
  std::string prefix;
  std::string suffix;
  std::size_t digits = 0;
  std::int64_t first = 0;
  std::int64_t last = 0;
  // The numbers missing between the run before of the same name and this one, where there is
  // one: the sequence was split there.
  std::optional<std::int64_t> missing_from = std::nullopt;
};

// A number as a run's names spell it, with the zeros before it: 0086400.
std::string frame_number_text(const FrameRun& run, std::int64_t number);

// The run's name as editing systems read a sequence: A001C004_.[0086400-0086411].dpx.
std::string run_name(const FrameRun& run);
