#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "clip_file.h"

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
