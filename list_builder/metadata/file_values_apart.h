#pragma once

#include <chrono>
#include <filesystem>
#include <span>

#include "clip_timing.h"
#include "timecode.h"

// Readies the reading of clips' own files apart from the run's threads: on POSIX it starts the
// process that starts each reading process, which must be made while the program has no thread
// but its first. Called once, before any reader starts; Windows needs nothing.
void start_reading_apart();

// Reads what the clip's own file gives (add_file_values), and a spanned RED clip's later files,
// `more`, where a read that never returns, as on a share that stopped answering, cannot hold the
// run: in a process of its own on POSIX, on a thread of its own on Windows, neither waited for
// past `limit` nor once the run stops. Where the file does not answer in time, each value it was
// read for says so, the clip is timed by ExifTool's values, and the call gives false.
bool add_file_values_within(ClipTags& tags, const std::filesystem::path& file,
                            std::span<const std::filesystem::path> more, const FrameRate& rate,
                            std::chrono::milliseconds limit);
