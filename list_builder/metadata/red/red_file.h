#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "clip_file.h"

// What a RED .R3D file gives of itself where ExifTool gives nothing: its frames, and the start
// timecode of its header, for a spanned clip's later files. Each read is bounded: the file's end
// block, its frame index's ends, the header's directory, or at most kMostRedAtoms atoms.

// The most atoms a walk of a file counts its frames over.
inline constexpr std::uint64_t kMostRedAtoms = 1 << 21;

// The video frames of an .R3D file: the count of its end block (REOB, REOF or REOS) where its
// frame index (RDVO) agrees with it and the first and last frames it indexes are frames (REDV),
// else the frames that a walk of its atoms from the header meets. The error says why neither
// counts them.
std::expected<std::int64_t, std::string> red_frames(const ClipBytes& clip);

// The StartTimecode of the header's directory, as its text stands ("01:00:00:00"); nothing
// where the header gives none.
std::optional<std::string> red_start_timecode(const ClipBytes& clip);
