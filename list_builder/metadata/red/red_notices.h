#pragma once

#include <string>
#include <vector>

#include "clip_timing.h"
#include "walk_clip.h"

// The words about a RED clip.

// A spanned clip's later file whose first file is missing: it is left out.
std::string missing_start_notice(const WalkClip& clip);

// How a RED clip's start was read, and which of a spanned clip's files do not follow on.
std::vector<std::string> red_notices(const ClipTiming& timing, const WalkClip& clip);
