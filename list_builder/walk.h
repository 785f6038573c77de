#pragma once

#include <filesystem>
#include <vector>

// A file that the walk found: its path, as the folder's path and its name joined, and its name.
struct FoundFile {
  std::filesystem::path path;
  std::filesystem::path name;
};

// Every file below `folder`, top-down: a folder's files first, then each subfolder in turn.
// Links to folders are not followed and a folder that cannot be listed is passed over.
std::vector<FoundFile> walk_folder(const std::filesystem::path& folder);
