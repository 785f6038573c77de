/*
 * Lists a folder tree by recursion: each call reads one folder, sorts its names, records its files
 * and then descends. One WalkResult is passed down by reference, so the order of the calls is the
 * order of the list.
 */
#include "walk.h"

#include <algorithm>

#include "folder_entries.h"
#include "long_path.h"
#include "name_order.h"
#include "path_text.h"

namespace fs = std::filesystem;

namespace {

void sort_names(std::vector<fs::path>& names) {
  std::sort(names.begin(), names.end(), [](const fs::path& a, const fs::path& b) {
    return name_before(path_text(a), path_text(b));
  });
}

// Walks the folder that the system reaches as `folder`, `relative` below the one the user named
// as `shown`.
void walk_into(const fs::path& folder, const fs::path& relative, const fs::path& shown,
               WalkResult& found) {
  FolderEntries entries = folder_entries(folder);
  // For the walked folder itself `relative` is empty, and joining it would add a separator to the
  // user's path.
  if (!entries.error.empty())
    found.unread.push_back({relative.empty() ? shown : shown / relative, entries.error});
  sort_names(entries.files);
  sort_names(entries.folders);
  for (const fs::path& name : entries.files)
    found.files.push_back({long_path_join(folder, name), relative / name, name});
  for (const fs::path& name : entries.folders)
    walk_into(long_path_join(folder, name), relative / name, shown, found);
}

}  // namespace

WalkResult walk_folder(const fs::path& folder) {
  WalkResult found;
  const fs::path reached = long_path(folder);
  // Anything that is no folder gives an empty result, without an entry in `unread`.
  if (is_folder(reached)) walk_into(reached, {}, folder, found);
  return found;
}
