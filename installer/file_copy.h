#pragma once

#include <expected>
#include <filesystem>
#include <string>

// Copies the regular file `from` to `to`, which must not exist yet, carrying its contents, its
// access and modification times and its read-only bit. On failure nothing is left at `to`, and the
// error is the system's reason in words.
std::expected<void, std::string> copy_file_keeping_times(const std::filesystem::path& from,
                                                         const std::filesystem::path& to);
