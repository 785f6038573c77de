#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "folder_link.h"

bool is_folder_link(const std::filesystem::directory_entry& entry) {
  // The C++ library sees no links on Windows. A junction or a folder symbolic link is a folder
  // with a reparse point whose tag says so; other reparse points, such as the placeholders of a
  // OneDrive folder, hold the user's real files and are walked.
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(entry.path().c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         (found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT ||
          found.dwReserved0 == IO_REPARSE_TAG_SYMLINK);
}
