#pragma once

#include <string>

#include "walk_clip.h"

// The words about an image sequence.

// Where frames are missing before the run, which splits a sequence in two events: a line that
// names them; empty otherwise.
std::string gap_notice(const WalkClip& clip);
