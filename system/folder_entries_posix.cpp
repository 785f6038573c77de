/*
 * Sorts one folder's entries by kind into bare names, taking std::filesystem errors as codes.
 */
#include <system_error>

#include "folder_entries.h"

namespace fs = std::filesystem;

FolderEntries folder_entries(const fs::path& folder) {
  FolderEntries entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    std::error_code kind_error;
    // This follows symbolic links, so a link to a folder also gives true and needs the is_symlink
    // test before it counts as a folder.
    const bool folder_kind = entry.is_directory(kind_error);
    if (folder_kind && entry.is_symlink(kind_error))
      entries.links.push_back(entry.path().filename());
    else if (folder_kind)
      entries.folders.push_back(entry.path().filename());
    else if (entry.is_regular_file(kind_error) || kind_error)
      entries.files.push_back(entry.path().filename());
    else
      entries.others.push_back(entry.path().filename());
  }
  // Names gathered before a failure stay in the result.
  if (error) entries.error = error.message();
  return entries;
}

bool is_folder(const fs::path& path) {
  // A failed look-up gives false.
  std::error_code error;
  return fs::is_directory(path, error);
}
