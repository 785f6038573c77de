#pragma once

#include <filesystem>
#include <span>

#include "clip_timing.h"

// Fills `tags.red_segments` for a RED clip (ExifTool found its StartTimecode or its type): the
// frames of its first file, `file`, and of each later file of a clip spanned over several,
// `more`, with the start timecode that each later file's header gives. Other files are not
// opened.
void add_red_values(ClipTags& tags, const std::filesystem::path& file,
                    std::span<const std::filesystem::path> more);
