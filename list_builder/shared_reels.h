#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The reels of the listed clips, for the line after the walk that names those given to more than
// one clip: an editing system tells sources apart by reel, so it takes such clips for one.

// Every reel met so far, kept in 12 bytes a slot whatever the number of clips: a 64-bit hash of
// its name (two names of one hash are taken for one reel, a chance of about one in 10^9 at
// 100,000 reels) and the folder of its first clip. A reel's name is kept only once a second clip
// brings it.
struct ReelsMet {
  // Open addressing, a power of two of slots, at most 7/8 of them used: a slot is a few bytes, a
  // look that goes a few slots on costs nothing beside a clip's ExifTool. 0 is no reel's hash.
  std::vector<std::uint64_t> hashes;
  // Each slot's first folder, with kShared set once a second clip has the reel.
  std::vector<std::uint32_t> first_folders;
  static constexpr std::uint32_t kShared = 1u << 31;
  std::size_t used = 0;
  // The folders below the walked one as they are shown ("" for the walked folder itself), each
  // once, in the order the walk found their clips.
  std::vector<std::string> folders;
};

// A reel given to more than one clip, among the first the line names.
struct SharedReel {
  std::string name;
  std::vector<std::uint32_t> folders;  // the first few of its clips' folders, in walk order
  std::size_t clips = 0;               // all its clips
};

struct Reels {
  std::string top;  // the walked folder as it is shown, named for the clips right in it
  ReelsMet met;
  // The reels given twice, in the order the walk found them: the first few by name, and how
  // many there are in all.
  struct Shared {
    std::vector<SharedReel> named;
    std::size_t count = 0;
  } shared;
};

// Counts a listed clip's reel, the file's name in the list, found in `folder` below the walked
// one.
void add_reel(Reels& reels, const std::string& reel, const std::string& folder);

// The line that names every reel given to more than one clip, with their folders; nothing where
// each reel is one clip's.
std::string shared_reels_line(const Reels& reels);
