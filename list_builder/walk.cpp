/*
 * Lists a folder tree depth first into one shared result, sorting each folder's names before they
 * are used so that the order is repeatable.
 */
#include "walk.h"

#include <algorithm>
#include <system_error>

#include "folder_link.h"
#include "name_order.h"
#include "path_text.h"

namespace fs = std::filesystem;

namespace {

void sort_names(std::vector<fs::path>& names) {
  std::sort(names.begin(), names.end(), [](const fs::path& a, const fs::path& b) {
    return name_before(path_text(a), path_text(b));
  });
}

void walk_into(const fs::path& folder, WalkResult& found) {
  std::vector<fs::path> files, folders;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    std::error_code kind_error;
    // This must come before is_directory, which follows links: a link to a parent folder would
    // otherwise be walked again and again.
    if (is_folder_link(entry)) continue;
    if (entry.is_directory(kind_error))
      folders.push_back(entry.path().filename());
    else if (entry.is_regular_file(kind_error) || kind_error)
      // A file that cannot even be looked at is handed on, so that it is named, not passed over.
      files.push_back(entry.path().filename());
  }
  // Names listed before the error are still used below, so a folder can be named here and also
  // give files.
  if (error) found.unread.push_back({folder, error.message()});
  sort_names(files);
  sort_names(folders);
  for (const fs::path& name : files) found.files.push_back({folder / name, name});
  for (const fs::path& name : folders) walk_into(folder / name, found);
}

}  // namespace

WalkResult walk_folder(const fs::path& folder) {
  WalkResult found;
  std::error_code error;
  // A path that is no folder gives an empty result, with nothing in `unread`.
  if (fs::is_directory(folder, error)) walk_into(folder, found);
  return found;
}
