#pragma once

#include <filesystem>

// Whether a walked entry is a link to a folder, which the walk does not follow: on POSIX a
// symbolic link to a folder; on Windows a folder that is a junction or a symbolic link.
bool is_folder_link(const std::filesystem::directory_entry& entry);
