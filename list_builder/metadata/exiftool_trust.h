#pragma once

#include <filesystem>
#include <string>

// What kestrune_main says, in one line, before its first ExifTool run when the folder that holds
// `program` or ExifTool's files in it are not safe (folder_trust.h), or nothing when they are.
// On POSIX ExifTool comes from the system's package manager and nothing is said.
std::string exiftool_trust_warning(const std::filesystem::path& program);
