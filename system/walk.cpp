/*
 * Walks a folder tree depth first without recursion, giving one file per call. The constructor
 * lists the top folder, and each `next()` resumes from the last entry of `levels_`, a stack whose
 * entries remember how far they were taken. Subfolders are listed only when their turn comes, so
 * unread and passed-over entries build up as the walk goes on.
 */
#include "walk.h"

#include <algorithm>
#include <utility>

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

// Counts what was passed over, naming the first few.
void pass_over(const std::vector<fs::path>& names, const fs::path& relative,
               std::vector<fs::path>& named, std::size_t& count) {
  for (const fs::path& name : names) {
    // Past the limit only the count grows: 11 links leave 8 names and a count of 11.
    if (named.size() < PassedOver::kNamed) named.push_back(relative / name);
    ++count;
  }
}

}  // namespace

FolderWalk::FolderWalk(const fs::path& folder, std::function<void(const fs::path&)> entering)
    : shown_(folder), entering_(std::move(entering)) {
  const fs::path reached = long_path(folder);
  // Otherwise the stack stays empty and the first `next()` gives nothing.
  if (is_folder(reached)) enter(reached, {});
}

// Lists the folder that the system reaches as `folder`, `relative` below the walked one.
void FolderWalk::enter(const fs::path& folder, const fs::path& relative) {
  if (entering_) entering_(relative);
  FolderEntries entries = folder_entries(folder);
  // An error does not end the walk: whatever was listed is still taken. Joining an empty
  // `relative` would add a trailing separator to the path shown.
  if (!entries.error.empty())
    unread_.push_back({relative.empty() ? shown_ : shown_ / relative, entries.error});
  sort_names(entries.files);
  sort_names(entries.folders);
  sort_names(entries.links);
  sort_names(entries.others);
  pass_over(entries.links, relative, passed_over_.links, passed_over_.link_count);
  pass_over(entries.others, relative, passed_over_.others, passed_over_.other_count);
  levels_.push_back({folder, relative,
                     std::make_shared<const std::vector<fs::path>>(std::move(entries.files)),
                     std::move(entries.folders)});
}

std::optional<FoundFile> FolderWalk::next() {
  while (!levels_.empty()) {
    Level& level = levels_.back();
    if (level.next_file < level.files->size()) {
      const fs::path& name = (*level.files)[level.next_file++];
      return FoundFile{long_path_join(level.folder, name), level.relative / name, name,
                       level.files};
    }
    if (level.next_folder < level.folders.size()) {
      // Advanced before entering, so that the walk goes on with the next sibling once the
      // subfolder's level is popped.
      const fs::path& name = level.folders[level.next_folder++];
      // Copied first: entering may move the level that holds them.
      fs::path folder = long_path_join(level.folder, name), relative = level.relative / name;
      enter(folder, relative);
      continue;
    }
    levels_.pop_back();
  }
  return std::nullopt;
}
