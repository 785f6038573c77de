#pragma once

#include <map>
#include <string>
#include <vector>

// The reels of the listed clips, for the line after the walk that names those given to more than
// one clip: an editing system tells sources apart by reel, so it takes such clips for one.

struct Reels {
  // Each reel's folders, as they are shown, in the order the walk found its clips.
  std::map<std::string, std::vector<std::string>> folders;
  std::vector<std::string> shared;  // the reels given twice, in the order the walk found them
};

// Counts a listed clip's reel, the file's name in the list, found in `folder`.
void add_reel(Reels& reels, const std::string& reel, const std::string& folder);

// The line that names every reel given to more than one clip, with their folders; nothing where
// each reel is one clip's.
std::string shared_reels_line(const Reels& reels);
