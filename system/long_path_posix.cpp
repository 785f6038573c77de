/*
 * Leaves paths as they are and joins them by the library's plain rule.
 */
#include "long_path.h"

std::filesystem::path long_path(const std::filesystem::path& path) {
  return path;
}

std::filesystem::path long_path_join(const std::filesystem::path& folder,
                                     const std::filesystem::path& name) {
  // An absolute `name` would replace `folder`.
  return folder / name;
}
