#include "walk_clip.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "ascii_case.h"
#include "path_text.h"
#include "red_span.h"

namespace {

// A run of frames and its first frame, by its index among the folder's files.
struct FoundRun {
  FrameRun run;
  std::size_t first;
};

// The image sequences among a folder's files, each at the place of the frame that the listing
// gives first; the run's other frames are marked `taken`. Frames whose names differ only in their
// number, with as many digits, make a sequence where there are two or more; one alone is a file
// like any other.
std::map<std::size_t, FoundRun> frame_runs(const std::vector<FoundFile>& files,
                                           std::vector<bool>& taken) {
  std::map<std::string, std::vector<std::pair<std::int64_t, std::size_t>>> names;
  std::vector<std::optional<FrameName>> frames(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    frames[i] = frame_name(path_text(files[i].name));
    if (!frames[i]) continue;
    const FrameName& f = *frames[i];
    names[f.prefix + '\0' + f.suffix + '\0' + std::to_string(f.digits)].emplace_back(f.number, i);
  }
  std::map<std::size_t, FoundRun> runs;
  for (auto& [key, numbered] : names) {
    if (numbered.size() < 2) continue;
    std::sort(numbered.begin(), numbered.end());
    const FrameName& name = *frames[numbered.front().second];
    std::optional<std::int64_t> after_gap;
    for (std::size_t at = 0; at < numbered.size();) {
      std::size_t end = at + 1;
      while (end < numbered.size() && numbered[end].first == numbered[end - 1].first + 1) ++end;
      FrameRun run{
          name.prefix, name.suffix, name.digits, numbered[at].first, numbered[end - 1].first,
          after_gap};
      // The run takes the place of its frame that the listing gives first.
      std::size_t place = numbered[at].second;
      for (std::size_t k = at; k < end; ++k) place = std::min(place, numbered[k].second);
      for (std::size_t k = at; k < end; ++k)
        taken[numbered[k].second] = numbered[k].second != place;
      runs[place] = {run, numbered[at].second};
      after_gap = run.last + 1;
      at = end;
    }
  }
  return runs;
}

}  // namespace

std::filesystem::path clip_name(const WalkClip& clip) {
  return clip.run ? path_from_text(run_name(*clip.run)) : clip.file.name;
}

std::filesystem::path clip_relative(const WalkClip& clip) {
  return clip.run ? clip.file.relative.parent_path() / clip_name(clip) : clip.file.relative;
}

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
  std::map<std::size_t, FoundRun> runs = frame_runs(files, taken);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (taken[i]) continue;
    WalkClip clip{files[i]};
    if (auto run = runs.find(i); run != runs.end()) {
      clip.run = run->second.run;
      clip.file = files[run->second.first];
    }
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
