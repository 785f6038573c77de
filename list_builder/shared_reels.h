#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hash_index.h"

// The reels of the listed clips, for the line after the walk that names those given to more than
// one clip: an editing system tells sources apart by reel, so it takes such clips for one.

// Every reel met so far, in a few bytes a reel whatever the number of clips: the folder of its
// first clip, by the hash of its name. A reel's name is kept only once a second clip brings it.
struct ReelsMet {
  HashIndex first_folders;  // with kShared set once a second clip has the reel
  static constexpr std::uint32_t kShared = 1u << 31;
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
