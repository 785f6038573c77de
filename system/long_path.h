#pragma once

#include <filesystem>

// The path by which the system is asked for a file or folder. On Windows it is the
// extended-length form of the full path ("\\?\C:\clips\a.mov", "\\?\UNC\server\share\a.mov"),
// which Windows takes as it stands: names past 260 characters, names that end in a space or a
// dot and every other name NTFS holds are reached as themselves. A path already in that form
// is kept as it is; "\\.\C:\..." becomes "\\?\C:\...". Elsewhere it is the path itself. Paths
// are shown to the user in their own form, never in this one.
std::filesystem::path long_path(const std::filesystem::path& path);

// A folder's path in the form long_path gives joined with one name, the name kept as it is:
// a name that ends in a space or a dot is not cut.
std::filesystem::path long_path_join(const std::filesystem::path& folder,
                                     const std::filesystem::path& name);
