#include "shared_reels.h"

#include <functional>
#include <string_view>

#include "clip_notices.h"
#include "name_list.h"

namespace {

// Where a reel of this hash stands in `slots`, or the empty slot where it would.
ReelsMet::Slot& slot_of(std::vector<ReelsMet::Slot>& slots, std::uint64_t hash) {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask)
    if (slots[i].state == 0 || slots[i].hash == hash) return slots[i];
}

// Makes room for one more reel, doubling the slots once 3/4 of them are used.
void make_room(ReelsMet& met) {
  if ((met.used + 1) * 4 <= met.slots.size() * 3) return;
  std::vector<ReelsMet::Slot> slots(met.slots.empty() ? 64 : met.slots.size() * 2);
  for (const ReelsMet::Slot& slot : met.slots)
    if (slot.state != 0) slot_of(slots, slot.hash) = slot;
  met.slots = std::move(slots);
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
  const std::uint64_t hash = std::hash<std::string_view>{}(reel);
  ReelsMet::Slot& slot = slot_of(met.slots, hash);
  if (slot.state == 0) {
    slot = {hash, number, ReelsMet::kOnce};
    ++met.used;
    return;
  }
  Reels::Shared& shared = reels.shared;
  if (slot.state == ReelsMet::kOnce) {
    slot.state = ReelsMet::kFirstShared + static_cast<std::uint32_t>(shared.count++);
    if (shared.named.size() < kNamesInFull) shared.named.push_back({reel, {slot.first_folder}, 1});
  }
  const std::size_t named = slot.state - ReelsMet::kFirstShared;
  if (named >= shared.named.size()) return;
  SharedReel& shown = shared.named[named];
  if (shown.folders.size() < kNamesInFull) shown.folders.push_back(number);
  ++shown.clips;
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
