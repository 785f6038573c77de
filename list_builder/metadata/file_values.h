#pragma once

#include <filesystem>

#include "clip_timing.h"
#include "timecode.h"

// Reads from the clip's own file what ExifTool does not give, where the clip needs it: the
// frames a movie or a transport stream shows, the start of its QuickTime timecode track (where
// nothing else gives the start), and a WAVE sound roll's sample frames, with its Broadcast WAV
// time reference where ExifTool gave none (it reads no BW64 file). A file that is a WAVE file by
// ExifTool's type or by its extension is counted; why one could not be is kept with the tags.
// The file is opened once for all of them.
void add_file_values(ClipTags& tags, const std::filesystem::path& file, const FrameRate& rate);
