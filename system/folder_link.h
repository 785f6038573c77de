#pragma once

#include <cstdint>

// Whether a Windows folder whose reparse point carries `tag` stands for another folder.
// Junctions, symbolic links and WSL links carry a name-surrogate tag and do; the placeholders of
// OneDrive and other cloud folders hold the user's own files and do not. No tag at all (0, which
// wine gives for its folder links) counts as a link: where a folder leads is unknown, and a loop
// would repeat clips without end.
bool reparse_tag_is_link(std::uint32_t tag);
