#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "folder_entries.h"
#include "folder_link.h"
#include "long_path.h"
#include "windows_text.h"

namespace fs = std::filesystem;

namespace {

// The system's reason without the call's name, as the walk's other reasons read.
std::string reason(DWORD error) {
  std::string text = windows_error("", error);
  return text.substr(text.find(": ") + 2);
}

}  // namespace

FolderEntries folder_entries(const fs::path& folder) {
  // The Win32 listing, not the C runtime's, which cannot open a folder whose path is longer
  // than 260 characters. Each entry carries its attributes and its reparse tag.
  FolderEntries entries;
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW(long_path_join(folder, L"*").c_str(), FindExInfoBasic, &found,
                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) entries.error = reason(error);
    return entries;
  }
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const DWORD attributes = found.dwFileAttributes;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
      entries.files.emplace_back(name);
    else if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
             !reparse_tag_is_link(found.dwReserved0))
      entries.folders.emplace_back(name);
    else
      entries.links.emplace_back(name);
  } while (FindNextFileW(search, &found));
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) entries.error = reason(error);
  return entries;
}

bool is_folder(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
