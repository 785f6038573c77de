#pragma once

#include <string>
#include <string_view>

#include "clip_timing.h"

// What a clip's own file gave (add_file_values) as text and back, so that the file can be read
// in a process apart from the run's and its values handed over a pipe.

// The values that add_file_values fills, one a line; an error's words on one line.
std::string file_values_text(const ClipTags& tags);

// Puts the values of `text` into `tags`; false, and `tags` as it was, when `text` is not what
// file_values_text gives (the process that read the file ended halfway).
bool take_file_values(std::string_view text, ClipTags& tags);
