#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The reels of the listed clips, for the line after the walk that names those given to more than
// one clip: an editing system tells sources apart by reel, so it takes such clips for one.

// Every reel met so far, kept in a few bytes a reel whatever the number of clips: a 64-bit hash
// of its name (two names of one hash are taken for one reel, a chance of about one in 10^9 at
// 100,000 reels) and the folder of its first clip. A reel's name is kept only once a second clip
// brings it.
struct ReelsMet {
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t first_folder = 0;
    // 0 for an empty slot, kOnce for a reel met once, else the reel given twice of that number
    // from kFirstShared, in the order the walk found them.
    std::uint32_t state = 0;
  };
  static constexpr std::uint32_t kOnce = 1;
  static constexpr std::uint32_t kFirstShared = 2;
  std::vector<Slot> slots;  // open addressing, a power of two of them, at most 3/4 used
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
