#pragma once

#include <expected>
#include <string>

#include "clip_file.h"
#include "clip_timing.h"

// The frames of an MPEG transport stream's picture (an AVCHD camcorder's .MTS, a .M2TS), as a
// frame count of the whole stream gives them: from the presentation times of its first and last
// pictures and its frame rate. Only a few MiB at each end of the file are read: the program
// tables and the first pictures' headers at the front, the last pictures' headers at the back.
std::expected<PictureFrames, std::string> transport_stream_frames(const ClipBytes& clip);
