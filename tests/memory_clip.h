#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "clip_file.h"

// A clip's bytes for the tests of its readers.

// Bytes in memory as a clip's bytes, for the readers of a clip's file; a read past them fails
// the test. The bytes must outlive the clip.
inline ClipBytes memory_clip(const std::string& bytes) {
  return {bytes.size(), [&bytes](std::uint64_t offset, std::span<std::uint8_t> into) {
            EXPECT_LE(offset + into.size(), bytes.size()) << "a read past the end";
            if (offset + into.size() > bytes.size()) return false;
            std::memcpy(into.data(), bytes.data() + offset, into.size());
            return true;
          }};
}

// What `read` gives of the file's bytes as the list builder opens it (with_clip_bytes), or why
// the file could not be opened.
template <class Read>
auto read_clip_file(const std::filesystem::path& file, Read read)
    -> decltype(read(std::declval<const ClipBytes&>())) {
  decltype(read(std::declval<const ClipBytes&>())) value = std::unexpected("not read");
  auto opened = with_clip_bytes(file, [&](const ClipBytes& clip) { value = read(clip); });
  if (!opened) return std::unexpected(opened.error());
  return value;
}
