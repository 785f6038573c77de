#pragma once

#include <expected>
#include <filesystem>
#include <string>

// Copies the regular file `from` to `to`, carrying its contents, its access and modification
// times and its read-only bit. The copy is made under a temporary name in `to`'s folder and
// renamed into place only once it is whole, replacing a file that stands at `to`, so that a copy
// cut short never leaves a truncated file under the real name. On failure `to` is as it was and
// no temporary file is left; the error is the system's reason in words.
std::expected<void, std::string> copy_file_keeping_times(const std::filesystem::path& from,
                                                         const std::filesystem::path& to);

// Removes the file `file` (a link as itself), read-only or not, by every name NTFS holds; the
// error is the system's reason in words, and for a right the user lacks says who may remove it.
std::expected<void, std::string> remove_file(const std::filesystem::path& file);
