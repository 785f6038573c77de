#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

// A file's size and the SHA-256 of its bytes, as 64 lower-case hex digits: what a release's
// manifest says of each file of its ExifTool package.
struct FileDigest {
  std::uintmax_t size = 0;
  std::string sha256;
};

// Reads `file` once to its end, sharing it with any other program that has it open (a virus
// scanner opens each new file). The error is the system's reason in words.
std::expected<FileDigest, std::string> digest_of(const std::filesystem::path& file);
