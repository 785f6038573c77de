#pragma once

#include <filesystem>
#include <string>

#include "clip_timing.h"
#include "timecode.h"

// Reads from the clip's own file what ExifTool does not give, where the clip needs it: the
// frames a movie or a transport stream shows, the start of its QuickTime timecode track (where
// nothing else gives the start), and a WAVE sound roll's sample frames, with its Broadcast WAV
// time reference where ExifTool gave none (it reads no BW64 file). A file that is a WAVE file by
// ExifTool's type or by its extension is counted; why one could not be is kept with the tags.
// The file is opened once for all of them.
void add_file_values(ClipTags& tags, const std::filesystem::path& file, const FrameRate& rate);

// Whether add_file_values reads the file at all for a clip with these tags.
bool reads_file(const ClipTags& tags, const std::filesystem::path& file, const FrameRate& rate);

// Gives each value that add_file_values would read from the file `reason` for why it could not
// be, as where the file did not answer in time: the clip is then timed by ExifTool's values.
void file_values_unread(ClipTags& tags, const std::filesystem::path& file, const FrameRate& rate,
                        const std::string& reason);
