#include "walk_clip.h"

#include <map>
#include <optional>

#include "ascii_case.h"
#include "path_text.h"
#include "red_span.h"

std::vector<WalkClip> folder_clips(std::vector<FoundFile> files) {
  // A RED set's files by their clip's name in lower case and their number.
  std::map<std::string, std::map<int, std::size_t>> sets;
  std::vector<std::optional<SpanPlace>> places(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    places[i] = span_place(path_text(files[i].name));
    if (places[i]) sets[ascii_lower(places[i]->clip)][places[i]->number] = i;
  }
  std::vector<WalkClip> clips;
  std::vector<bool> taken(files.size(), false);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (taken[i]) continue;
    WalkClip clip{files[i]};
    if (places[i]) {
      // A clip takes its own file and those that follow it without a gap; a gap starts another,
      // whose file before it is missing.
      const std::map<int, std::size_t>& set = sets[ascii_lower(places[i]->clip)];
      const int first = places[i]->number;
      if (first != 1) clip.missing = span_file_name(path_text(files[i].name), first - 1);
      for (int n = first + 1; set.contains(n); ++n) {
        clip.more.push_back(files[set.at(n)]);
        taken[set.at(n)] = true;
      }
    }
    clips.push_back(std::move(clip));
  }
  return clips;
}
