#pragma once

#include <chrono>
#include <filesystem>

#include "clip_timing.h"
#include "timecode.h"

// Reads what the clip's own file gives (add_file_values) where a read that never returns, as on
// a share that stopped answering, cannot hold the run: in a process of its own on POSIX, on a
// thread of its own on Windows, neither waited for past `limit` nor once the run stops. Where
// the file does not answer in time, each value it was read for says so, the clip is timed by
// ExifTool's values, and the call gives false.
bool add_file_values_within(ClipTags& tags, const std::filesystem::path& file,
                            const FrameRate& rate, std::chrono::milliseconds limit);
