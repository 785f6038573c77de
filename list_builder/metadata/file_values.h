#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "clip_timing.h"
#include "timecode.h"

// Reads from the clip's own file what ExifTool does not give, where the clip needs it: the
// frames a movie or a transport stream shows, the start of its QuickTime timecode track (where
// nothing else gives the start), a WAVE sound roll's sample frames, with its Broadcast WAV
// time reference where ExifTool gave none (it reads no BW64 file), and a RED clip's frames in
// each of its files. A file that is a WAVE file by ExifTool's type or by its extension is
// counted; why one could not be is kept with the tags.

// What the clip's own file is read for, as ExifTool's tags and the list's rate decide it.
struct FileReads {
  bool movie_frames = false;
  bool stream_frames = false;  // a transport stream's
  bool track_start = false;
  bool sound = false;
  bool time_reference = false;  // the sound roll's, where ExifTool gave none
  bool red = false;             // the frames of a RED clip's files, with their start timecodes
  bool any() const { return movie_frames || stream_frames || track_start || sound || red; }
};
FileReads file_reads(const ClipTags& tags, const std::filesystem::path& file,
                     const FrameRate& rate);

// Reads `file` for `reads` into `tags`, opened once for all of them (and a spanned RED clip's
// later files, `more`, each once).
void read_file_values(const FileReads& reads, const std::filesystem::path& file,
                      std::span<const std::filesystem::path> more, ClipTags& tags);

// Reads the file for what the clip's tags ask of it, in this thread.
void add_file_values(ClipTags& tags, const std::filesystem::path& file, const FrameRate& rate,
                     std::span<const std::filesystem::path> more = {});

// Gives each value that the file is read for `reason` for why it could not be, as where the
// file did not answer in time: the clip is then timed by ExifTool's values.
void file_values_unread(ClipTags& tags, const FileReads& reads, const std::string& reason);
