#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exiftool_reply.h"

// Where ExifTool is run from on this system, and what a user does when it is not there.
struct ExifToolPlace {
  std::filesystem::path program;
  std::string looked_for;  // where the program was looked for, in the user's words
  std::string remedy;      // what the user does to put it there
};
ExifToolPlace exiftool_place();

// Starts an ExifTool process of the file's own, reads the tags with one request each, in
// order, and ends the process.
std::expected<TagValues, std::string> read_tags(const std::filesystem::path& program,
                                                const std::vector<std::string>& tags,
                                                const std::filesystem::path& file);

// ExifTool's version number: an answer shows that it runs.
std::expected<std::string, std::string> exiftool_version(const std::filesystem::path& program);

// A line of ExifTool's argument file that gives it `arg` whole, newlines and leading spaces
// included.
std::string exiftool_arg_line(std::string_view arg);
