#pragma once

#include <cstdint>
#include <filesystem>

// A sound roll past 4 GiB, made at test time without writing 4 GiB: an RF64 file of 1,000 s of
// 8 channels of 24 bits at 192 kHz, whose sizes stand in its 'ds64' chunk, starting at
// 01:00:00:00 by its 'bext' time reference. The sound is a hole that the file system keeps
// sparse.
constexpr std::uint32_t kLargeRollRate = 192000;
constexpr std::uint64_t kLargeRollSamples = 1000 * std::uint64_t{kLargeRollRate};
void write_large_sound_roll(const std::filesystem::path& to);
