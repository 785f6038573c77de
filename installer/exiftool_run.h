#pragma once

#include <expected>
#include <filesystem>
#include <string>

// Runs `program -ver` once, within 60 seconds, and checks that it ended well and printed a
// version; the error says what went wrong. Whatever the program started is ended with it.
std::expected<void, std::string> run_exiftool_version(const std::filesystem::path& program);
