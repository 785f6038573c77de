#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A file that the walk found: its path, as the folder's path and its name joined, and its name.
struct FoundFile {
  std::filesystem::path path;
  std::filesystem::path name;
};

// A folder that the walk could not enter or list, and the system's reason.
struct UnreadFolder {
  std::filesystem::path path;
  std::string reason;
};

struct WalkResult {
  std::vector<FoundFile> files;
  std::vector<UnreadFolder> unread;
};

// Every file below `folder`, top-down: a folder's files first, then each subfolder in turn,
// each in name order (name_order.h) whatever order the file system lists them in. Links to
// folders are not followed; a folder that cannot be entered or listed is named in `unread`.
WalkResult walk_folder(const std::filesystem::path& folder);
