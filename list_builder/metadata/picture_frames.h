#pragma once

#include <expected>
#include <string>

#include "clip_timing.h"
#include "quicktime_edits.h"

// The picture's frames of a QuickTime or MP4 movie, counted in the clip's file itself where
// ExifTool's length is not the frames the file shows: the frames its video track's edits show,
// its samples in the movie's tables and in the fragments after it (where a damaged fragment
// stops the count, the fragments' length that the movie gives, where it gives one).
std::expected<PictureFrames, std::string> quicktime_picture_frames(Walker& w, const Movie& movie,
                                                                   MoviePicture& picture);
