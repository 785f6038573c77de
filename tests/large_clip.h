#pragma once

#include <cstdint>
#include <filesystem>

// How far a large clip's media data is moved: its samples then lie past 4 GiB.
constexpr std::uint64_t kLargeClipGap = std::uint64_t{5} << 30;

// Writes `to` as `from` (a movie whose movie box follows its media data) made past 4 GiB
// without writing 4 GiB: the media data box gets a 64-bit size and a hole of kLargeClipGap
// bytes before the samples, which the file system keeps sparse, and every chunk offset table
// becomes a 64-bit one pointing past the hole.
void write_large_clip(const std::filesystem::path& from, const std::filesystem::path& to);
