#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A file that the walk found.
struct FoundFile {
  // The path by which the system reaches it, in the form long_path gives (long_path.h): open
  // the file and hand it on by this one.
  std::filesystem::path path;
  // Its path below the walked folder, as the user is shown it, and its name.
  std::filesystem::path relative;
  std::filesystem::path name;
};

// A folder that the walk could not enter or list, in the user's form of the path, and the
// system's reason.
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
