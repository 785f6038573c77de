#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "camera_timecode.h"

// An image sequence's start: its first frame's own timecode where it has one, else its number.

// What ExifTool gives of an image sequence's first frame, and the run's numbers.
struct FrameTags {
  std::int64_t first_number = 0;  // the first frame's number in its name
  std::int64_t frames = 0;        // the frames of the run
  // DPX's TV header: File:TimeCode (32 bits as a number), File:FrameRate, else
  // File:OriginalFrameRate, and whether ExifTool warned of a header of unexpected length, whose
  // fields are then not where ExifTool reads them.
  std::optional<std::string> dpx_timecode = std::nullopt;
  std::optional<std::string> dpx_rate = std::nullopt;
  std::optional<std::string> dpx_original_rate = std::nullopt;
  bool dpx_odd_header = false;
  // OpenEXR's TimeCode (two 32-bit numbers, the first the label's) and FramesPerSecond.
  std::optional<std::string> exr_timecode = std::nullopt;
  std::optional<std::string> exr_rate = std::nullopt;
  // CinemaDNG's TimeCodes and FrameRate.
  std::optional<std::string> dng_timecode = std::nullopt;
  std::optional<std::string> dng_rate = std::nullopt;
};

// The first frame's timecode and the rate it counts at, as its file gives them.
struct FrameTimecode {
  FlaggedLabel label;
  std::optional<std::string> rate;
};

// The first frame's own timecode, where one of its fields holds one that reads as a timecode.
std::optional<FrameTimecode> frame_timecode(const FrameTags& tags);
