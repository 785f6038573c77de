#include "shared_reels.h"

#include "clip_notices.h"
#include "name_list.h"

void add_reel(Reels& reels, const std::string& reel, const std::string& folder) {
  std::vector<std::string>& folders = reels.folders[reel];
  folders.push_back(folder);
  if (folders.size() == 2) reels.shared.push_back(reel);
}

std::string shared_reels_line(const Reels& reels) {
  if (reels.shared.empty()) return "";
  std::vector<std::string> named;
  for (const std::string& reel : reels.shared) {
    std::vector<std::string> folders;
    for (const std::string& folder : reels.folders.at(reel))
      folders.push_back(in_quotes(folder.empty() ? reels.top : folder));
    named.push_back(in_quotes(reel) + " in " + name_list(folders));
  }
  const bool one = reels.shared.size() == 1;
  std::string line = one ? "One reel name is given to more than one clip: "
                         : std::to_string(reels.shared.size()) +
                               " reel names are each given to more than one clip: ";
  for (std::size_t i = 0; i < named.size() && i < kNamesInFull; ++i)
    line += (i == 0 ? "" : "; ") + named[i];
  if (named.size() > kNamesInFull)
    line += "; and " + std::to_string(named.size() - kNamesInFull) + " more";
  return line + (one ? ". An editing system tells sources apart by reel, so it cannot tell these "
                       "clips apart; rename them so that each has a name of its own."
                     : ". An editing system tells sources apart by reel, so it cannot tell the "
                       "clips of one name apart; rename them so that each has a name of its own.");
}
