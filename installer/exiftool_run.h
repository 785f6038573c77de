#pragma once

#include <expected>
#include <filesystem>
#include <string>

// Runs `program -ver` once, within 60 seconds, and checks that it printed a version; the error
// says what went wrong, with the program's own first line where it printed one. Whatever the
// program started is ended with it.
std::expected<void, std::string> run_exiftool_version(const std::filesystem::path& program);
