#pragma once

#include <map>
#include <string>
#include <vector>

// The reels of the listed clips, for the line after the walk that names those given to more than
// one clip: an editing system tells sources apart by reel, so it takes such clips for one.

struct Reels {
  std::string top;  // the walked folder as it is shown, named for the clips right in it
  // Each reel's folders below the walked one, as they are shown ("" for the walked folder
  // itself), in the order the walk found its clips.
  std::map<std::string, std::vector<std::string>> folders;
  std::vector<std::string> shared;  // the reels given twice, in the order the walk found them
};

// Counts a listed clip's reel, the file's name in the list, found in `folder` below the walked
// one.
void add_reel(Reels& reels, const std::string& reel, const std::string& folder);

// The line that names every reel given to more than one clip, with their folders; nothing where
// each reel is one clip's.
std::string shared_reels_line(const Reels& reels);
