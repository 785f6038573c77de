#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "clip_file.h"
#include "clip_timing.h"

// The picture's frames, counted in the clip's file itself where ExifTool's length is not the
// frames the file shows.

// A QuickTime or MP4 movie's: the frames its video track's edits show, its samples in the
// movie's tables and in the fragments after it (where a damaged fragment stops the count, the
// fragments' length that the movie gives, where it gives one).
std::expected<PictureFrames, std::string> quicktime_picture_frames(const ClipBytes& clip);

// Fills `tags.picture_frames` for a QuickTime or MP4 file with a video track and for an MPEG
// transport stream (AVCHD), as ExifTool's tags say the file is; other files are not opened.
void count_picture_frames(const std::filesystem::path& file, ClipTags& tags);
