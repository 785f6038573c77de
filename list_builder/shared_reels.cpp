#include "shared_reels.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "clip_notices.h"
#include "name_list.h"

namespace {

// The slot of the reel of this hash, or the empty one where it would stand.
std::size_t slot_of(const std::vector<std::uint64_t>& hashes, std::uint64_t hash) {
  const std::size_t mask = hashes.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask)
    if (hashes[i] == 0 || hashes[i] == hash) return i;
}

// Makes room for one more reel, doubling the slots once 7/8 of them are used.
void make_room(ReelsMet& met) {
  if ((met.used + 1) * 8 <= met.hashes.size() * 7) return;
  const std::size_t size = met.hashes.empty() ? 64 : met.hashes.size() * 2;
  std::vector<std::uint64_t> hashes(size);
  std::vector<std::uint32_t> first_folders(size);
  for (std::size_t i = 0; i < met.hashes.size(); ++i) {
    if (met.hashes[i] == 0) continue;
    const std::size_t slot = slot_of(hashes, met.hashes[i]);
    hashes[slot] = met.hashes[i];
    first_folders[slot] = met.first_folders[i];
  }
  met.hashes = std::move(hashes);
  met.first_folders = std::move(first_folders);
}

// The number of `folder` among the folders kept. The walk gives a folder's clips one after
// another, so a folder is the last one kept or a new one.
std::uint32_t folder_number(ReelsMet& met, const std::string& folder) {
  if (met.folders.empty() || met.folders.back() != folder) met.folders.push_back(folder);
  return static_cast<std::uint32_t>(met.folders.size() - 1);
}

}  // namespace

void add_reel(Reels& reels, const std::string& reel, const std::string& folder) {
  ReelsMet& met = reels.met;
  make_room(met);
  const std::uint32_t number = folder_number(met, folder);
  const std::uint64_t hash = std::max<std::uint64_t>(std::hash<std::string_view>{}(reel), 1);
  const std::size_t slot = slot_of(met.hashes, hash);
  std::uint32_t& first = met.first_folders[slot];
  if (met.hashes[slot] == 0) {
    met.hashes[slot] = hash;
    first = number;
    ++met.used;
    return;
  }
  Reels::Shared& shared = reels.shared;
  if ((first & ReelsMet::kShared) == 0) {
    ++shared.count;
    if (shared.named.size() < kNamesInFull) shared.named.push_back({reel, {first}, 1});
    first |= ReelsMet::kShared;
  }
  // The reels named in the line are few, and known by their names.
  for (SharedReel& named : shared.named) {
    if (named.name != reel) continue;
    if (named.folders.size() < kNamesInFull) named.folders.push_back(number);
    ++named.clips;
  }
}

std::string shared_reels_line(const Reels& reels) {
  const Reels::Shared& shared = reels.shared;
  if (shared.count == 0) return "";
  std::string line = shared.count == 1 ? "One reel name is given to more than one clip: "
                                       : std::to_string(shared.count) +
                                             " reel names are each given to more than one clip: ";
  for (const SharedReel& reel : shared.named) {
    std::vector<std::string> folders;
    for (std::uint32_t number : reel.folders) {
      const std::string& folder = reels.met.folders[number];
      folders.push_back(in_quotes(folder.empty() ? reels.top : folder));
    }
    line += (&reel == &shared.named.front() ? "" : "; ") + in_quotes(reel.name) + " in " +
            name_list(folders, reel.clips);
  }
  if (shared.count > kNamesInFull)
    line += "; and " + std::to_string(shared.count - kNamesInFull) + " more";
  return line + (shared.count == 1
                     ? ". An editing system tells sources apart by reel, so it cannot tell these "
                       "clips apart; rename them so that each has a name of its own."
                     : ". An editing system tells sources apart by reel, so it cannot tell the "
                       "clips of one name apart; rename them so that each has a name of its own.");
}
