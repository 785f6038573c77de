#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <system_error>

#include "folder_link.h"

bool is_folder_link(const std::filesystem::directory_entry& entry) {
  std::error_code ignored;
  if (!entry.is_directory(ignored)) return false;
  // The C++ library sees no links on Windows; the folder's own entry in its parent's listing
  // holds its attributes and its reparse tag.
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(entry.path().c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         reparse_tag_is_link(found.dwReserved0);
}
