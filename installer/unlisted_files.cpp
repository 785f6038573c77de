#include "unlisted_files.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "ascii_case.h"
#include "file_copy.h"
#include "folder_entries.h"
#include "long_path.h"
#include "path_text.h"

namespace fs = std::filesystem;

namespace {

using Listed = std::set<fs::path::string_type>;

struct Removal {
  const Listed& listed;
  const fs::path& target;
  std::vector<fs::path> removed;
  std::string error;

  bool is_listed(const fs::path& relative) const {
    return listed.contains(ascii_lower(relative.native()));
  }

  // Removes what `relative`, a folder under the target given in the form long_path gives as
  // `folder`, holds that is not listed; false once something could not be removed.
  bool clear(const fs::path& folder, const fs::path& relative) {
    const FolderEntries entries = folder_entries(folder);
    if (!entries.error.empty()) {
      error = "Could not read the folder " + path_text(target / relative) + ": " + entries.error;
      return false;
    }
    for (const fs::path& name : entries.files) {
      if (is_listed(relative / name)) continue;
      if (const auto gone = remove_file(target / relative / name); !gone) {
        error = "Could not remove " + path_text(target / relative / name) + ": " + gone.error();
        return false;
      }
      removed.push_back(target / relative / name);
    }
    for (const fs::path& name : entries.folders) {
      const fs::path inner = long_path_join(folder, name);
      if (!clear(inner, relative / name)) return false;
      // A folder that still holds a link to a folder stays, with the link.
      std::error_code ignored;
      if (!is_listed(relative / name)) fs::remove(inner, ignored);
    }
    return true;
  }
};

}  // namespace

std::expected<std::vector<fs::path>, std::string> remove_unlisted_files(
    const std::vector<PackagePart>& parts, const fs::path& target) {
  Listed listed;
  for (const PackagePart& part : parts) listed.insert(ascii_lower(part.relative.native()));
  // Only a folder of its own: one that is a link to elsewhere is never gone into.
  const fs::path files = "exiftool_files";
  const FolderEntries top = folder_entries(long_path(target));
  if (std::ranges::find(top.folders, files) == top.folders.end()) return {};
  Removal removal{listed, target, {}, {}};
  if (!removal.clear(long_path_join(long_path(target), files), files))
    return std::unexpected(removal.error);
  std::ranges::sort(removal.removed);
  return removal.removed;
}
