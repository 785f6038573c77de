/*
 * Splits a PATH value in one pass, gathering characters into an entry that is kept only if it
 * proves absolute.
 */
#include "path_variable.h"

namespace {

bool is_separator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

bool is_absolute(std::wstring_view folder) {
  const bool drive =
      folder.size() >= 3 &&
      ((folder[0] >= L'A' && folder[0] <= L'Z') || (folder[0] >= L'a' && folder[0] <= L'z')) &&
      folder[1] == L':' && is_separator(folder[2]);
  const bool share = folder.size() >= 3 && is_separator(folder[0]) && is_separator(folder[1]) &&
                     !is_separator(folder[2]);
  return drive || share;
}

}  // namespace

std::vector<std::wstring> path_folders(std::wstring_view path) {
  std::vector<std::wstring> folders;
  std::wstring folder;
  bool quoted = false;
  // Runs one step past the end, so that the last entry is closed without a ';' after it, even
  // inside an open quote.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] == L'"') {
      quoted = !quoted;
    } else if (i == path.size() || (path[i] == L';' && !quoted)) {
      // Tested with the quotes already gone; an empty entry fails here too.
      if (is_absolute(folder)) folders.push_back(folder);
      folder.clear();
    } else {
      folder += path[i];
    }
  }
  return folders;
}
