/*
 * Tells links to folders from other entries; a failed query counts as no link.
 */
#include <system_error>

#include "folder_link.h"

bool is_folder_link(const std::filesystem::directory_entry& entry) {
  std::error_code ignored;
  return entry.is_symlink(ignored) && entry.is_directory(ignored);
}
