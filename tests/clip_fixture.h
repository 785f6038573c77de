#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Writes a tiny QuickTime movie with no media: a movie header that gives ExifTool its Duration
// (`duration` units of 1/`timescale` second) and, when given, an XMP packet with its
// StartTimecodeTimeValue.
void write_clip(const std::filesystem::path& path, std::uint32_t timescale, std::uint32_t duration,
                const std::optional<std::string>& start_timecode);
