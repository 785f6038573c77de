/*
 * Finds the reel names that more than one clip has, and words them as one line. add_reel keeps the
 * folder of a reel's first clip under the hash of its name; a second clip flags that entry and
 * enters the reel in `shared`, where the first few are kept by name and the others only counted.
 * shared_reels_line turns the folder numbers kept there back into text, so it covers the clips
 * added before it is called.
 */
#include "shared_reels.h"

#include "clip_notices.h"
#include "name_list.h"

namespace {

// The number of `folder` among the folders kept. The walk gives a folder's clips one after
// another, so a folder is the last one kept or a new one.
std::uint32_t folder_number(ReelsMet& met, const std::string& folder) {
  if (met.folders.empty() || met.folders.back() != folder) met.folders.push_back(folder);
  return static_cast<std::uint32_t>(met.folders.size() - 1);
}

}  // namespace

void add_reel(Reels& reels, const std::string& reel, const std::string& folder) {
  ReelsMet& met = reels.met;
  const std::uint32_t number = folder_number(met, folder);
  HashValue first = hash_value(met.first_folders, name_hash(reel), number);
  if (first.added) return;
  Reels::Shared& shared = reels.shared;
  if ((first.value & ReelsMet::kShared) == 0) {
    ++shared.count;
    // This has to come before the flag is set below: first.value is still the bare folder number
    // of the first clip, which is counted here as 1.
    if (shared.named.size() < kNamesInFull) shared.named.push_back({reel, {first.value}, 1});
    first.value |= ReelsMet::kShared;
  }
  // The reels named in the line are few, and known by their names.
  for (SharedReel& named : shared.named) {
    // The second clip comes through here too and brings the count to 2. A reel past the first few
    // matches nothing and stays only in shared.count.
    if (named.name != reel) continue;
    if (named.folders.size() < kNamesInFull) named.folders.push_back(number);
    // Counted even when no more folders are kept: 8 clips leave 5 folders and a count of 8, from
    // which name_list writes three and "5 more".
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
