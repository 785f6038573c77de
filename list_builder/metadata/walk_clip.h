#pragma once

#include <string>
#include <vector>

#include "walk.h"

// The clips that one folder's files make: most files are a clip each; a RED clip spanned over
// several files is one. Found from one folder's listing at a time, so that a walk can hand each
// folder's clips on as it lists it.

struct WalkClip {
  FoundFile file;  // the file ExifTool reads, whose name the clip's event takes
  // A spanned RED clip's files after `file`, in their order.
  std::vector<FoundFile> more = {};
  // Where `file` continues a spanned clip whose file before it is missing: that file's name.
  // The clip cannot be timed.
  std::string missing = {};
};

// The clips of one folder's files, given in the listing's order: each clip at the place of its
// first file.
std::vector<WalkClip> folder_clips(std::vector<FoundFile> files);
