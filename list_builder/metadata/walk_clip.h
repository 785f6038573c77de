#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frame_run.h"
#include "walk.h"

// The clips that one folder's files make: most files are a clip each; a RED clip spanned over
// several files is one, and so is each numbered run of image frames. Found from one folder's
// listing at a time, so that a walk can hand each folder's clips on as it lists it.

struct WalkClip {
  FoundFile file;  // the file ExifTool reads, whose name the clip's event takes
  // A spanned RED clip's files after `file`, in their order.
  std::vector<FoundFile> more = {};
  // Where `file` continues a spanned clip whose file before it is missing: that file's name.
  // The clip cannot be timed.
  std::string missing = {};
  // An image sequence's run of frames, of which `file` is the first.
  std::optional<FrameRun> run = std::nullopt;
};

// The name that the clip's event takes: its file's, or its run's (A_.[0001-0100].dpx).
std::filesystem::path clip_name(const WalkClip& clip);

// The clip's path below the walked folder as the user is shown it, with that name.
std::filesystem::path clip_relative(const WalkClip& clip);

// The clips of one folder's files, given in the listing's order: each clip at the place of its
// first file.
std::vector<WalkClip> folder_clips(std::vector<FoundFile> files);
