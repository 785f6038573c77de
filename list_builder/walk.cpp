#include "walk.h"

#include <algorithm>
#include <system_error>

#include "folder_link.h"

namespace fs = std::filesystem;

namespace {

void walk_into(const fs::path& folder, std::vector<FoundFile>& found) {
  std::vector<fs::path> files, folders;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    std::error_code ignored;
    if (is_folder_link(entry)) continue;
    if (entry.is_directory(ignored))
      folders.push_back(entry.path().filename());
    else if (entry.is_regular_file(ignored))
      files.push_back(entry.path().filename());
  }
#ifndef _WIN32
  // Windows lists a folder in name order; POSIX file systems in no order at all, so sort the
  // names and both builds give the same list.
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
#endif
  for (const fs::path& name : files) found.push_back({folder / name, name});
  for (const fs::path& name : folders) walk_into(folder / name, found);
}

}  // namespace

std::vector<FoundFile> walk_folder(const fs::path& folder) {
  std::vector<FoundFile> found;
  std::error_code error;
  if (fs::is_directory(folder, error)) walk_into(folder, found);
  return found;
}
