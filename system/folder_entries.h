#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What one folder holds, by name. Links to folders are kept apart, since the walk does not
// follow them: on POSIX symbolic links to folders; on Windows folders that are junctions or
// symbolic links.
struct FolderEntries {
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> folders;
  std::vector<std::filesystem::path> links;   // links to folders
  std::vector<std::filesystem::path> others;  // neither file nor folder: a FIFO, a device
  std::string error;  // the system's reason when the folder could not be listed to its end
};

// Lists `folder`, a path in the form long_path gives. A file that cannot even be looked at is
// counted with the files, so that it is named, not passed over.
FolderEntries folder_entries(const std::filesystem::path& folder);

// Whether `path`, in the form long_path gives, is a folder (or a link to one).
bool is_folder(const std::filesystem::path& path);
