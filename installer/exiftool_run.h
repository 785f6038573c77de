#pragma once

#include <expected>
#include <filesystem>
#include <string>

// Runs `program -ver` once, within 60 seconds, and gives the version it printed ("13.59"); the
// error says what went wrong, with the program's own first line where it printed one. Whatever
// the program started is ended with it.
std::expected<std::string, std::string> run_exiftool_version(const std::filesystem::path& program);
