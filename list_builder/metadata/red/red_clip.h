#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "clip_timing.h"

// The segments of a RED clip: the frames of its first file, `file`, and of each later file of a
// clip spanned over several, `more`, with the start timecode that each file's header gives; the
// error says which file could not be counted, and why.
std::expected<std::vector<RedSegment>, std::string> red_segments(
    const std::filesystem::path& file, std::span<const std::filesystem::path> more);
