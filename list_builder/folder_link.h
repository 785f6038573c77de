#pragma once

#include <cstdint>
#include <filesystem>

// Whether a walked entry is a link to a folder, which the walk does not follow: on POSIX a
// symbolic link to a folder; on Windows a folder that is a junction or a symbolic link.
bool is_folder_link(const std::filesystem::directory_entry& entry);

// Whether a Windows folder whose reparse point carries `tag` stands for another folder.
// Junctions, symbolic links and WSL links carry a name-surrogate tag and do; the placeholders of
// OneDrive and other cloud folders hold the user's own files and do not. No tag at all (0, which
// wine gives for its folder links) counts as a link: where a folder leads is unknown, and a loop
// would repeat clips without end.
bool reparse_tag_is_link(std::uint32_t tag);
