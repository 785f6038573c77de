#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

// The few bytes of a clip that Kestrune reads itself, where ExifTool does not give what they
// say, each reader bounded in what it reads.

// A clip's bytes as a reader sees them: its size, and a read of a few bytes at an offset,
// which the reader never asks for past `size`. False when the bytes cannot be read.
struct ClipBytes {
  std::uint64_t size = 0;
  std::function<bool(std::uint64_t offset, std::span<std::uint8_t> into)> read;
};

// Opens the file for reading only, letting others read and write it meanwhile, hands its bytes
// to `use`, read through one buffer (clip_buffer.h), and closes it again. The error says why the
// file could not be opened.
std::expected<void, std::string> with_clip_bytes(const std::filesystem::path& file,
                                                 const std::function<void(const ClipBytes&)>& use);
