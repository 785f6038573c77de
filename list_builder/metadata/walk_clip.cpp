#include "walk_clip.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "ascii_case.h"
#include "path_text.h"
#include "red_span.h"

namespace fs = std::filesystem;

std::filesystem::path clip_name(const WalkClip& clip) {
  return clip.run ? path_from_text(run_name(*clip.run)) : clip.file.name;
}

std::filesystem::path clip_relative(const WalkClip& clip) {
  return clip.run ? clip.file.relative.parent_path() / clip_name(clip) : clip.file.relative;
}

FolderClips::FolderClips(const FoundFile& first) : first_(first) {
  // The folder's paths are the file's, its name left off: each file's are the folder's and its
  // name, as the walk made them.
  const auto& name = first.name.native();
  folder_ = first.path.native().substr(0, first.path.native().size() - name.size());
  relative_folder_ =
      first.relative.native().substr(0, first.relative.native().size() - name.size());
  add(first);
}

void FolderClips::add(const FoundFile& file) {
  // The files come in the listing's order, so each is found after the one before it.
  const std::vector<fs::path>& names = *first_.beside;
  std::size_t at = places_.empty() ? 0 : places_.back() + 1;
  while (at < names.size() && names[at].native() != file.name.native()) ++at;
  if (at < names.size()) places_.push_back(static_cast<std::uint32_t>(at));
}

FoundFile FolderClips::file_at(std::size_t index) const {
  const fs::path& name = (*first_.beside)[places_[index]];
  return {fs::path(folder_ + name.native()), fs::path(relative_folder_ + name.native()), name,
          first_.beside};
}

// Finds the image sequences and the spanned RED sets among the files. Frames whose names differ
// only in their number, with as many digits, make a sequence where there are two or more; one
// alone is a file like any other. A run takes the place of its frame that the listing gives
// first; its other frames are taken.
void FolderClips::group() {
  grouped_ = true;
  taken_.assign(places_.size(), false);
  // Each frame by the number of its run's name, its own number and its file: a few bytes a
  // frame, for a scan of any length.
  struct Frame {
    std::uint32_t name;
    std::uint32_t file;
    std::int64_t number;
  };
  std::map<std::string, std::uint32_t> run_names;
  std::vector<Frame> frames;
  for (std::size_t i = 0; i < places_.size(); ++i) {
    const std::string text = path_text((*first_.beside)[places_[i]]);
    if (auto place = span_place(text)) sets_[ascii_lower(place->clip)][place->number] = i;
    std::optional<FrameName> frame = frame_name(text);
    if (!frame) continue;
    if (frames.empty()) frames.reserve(places_.size() - i);
    const std::string run_name =
        frame->prefix + '\0' + frame->suffix + '\0' + std::to_string(frame->digits);
    const auto named = run_names.try_emplace(run_name, run_names.size()).first;
    frames.push_back({named->second, static_cast<std::uint32_t>(i), frame->number});
  }
  std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
    return std::tie(a.name, a.number, a.file) < std::tie(b.name, b.number, b.file);
  });
  for (std::size_t from = 0; from < frames.size();) {
    std::size_t to = from + 1;
    while (to < frames.size() && frames[to].name == frames[from].name) ++to;
    if (to - from >= 2) {
      const FrameName name = *frame_name(path_text((*first_.beside)[places_[frames[from].file]]));
      std::optional<std::int64_t> after_gap;
      for (std::size_t at = from; at < to;) {
        std::size_t end = at + 1;
        while (end < to && frames[end].number == frames[end - 1].number + 1) ++end;
        const FrameRun run{
            name.prefix, name.suffix, name.digits, frames[at].number, frames[end - 1].number,
            after_gap};
        std::uint32_t place = frames[at].file;
        for (std::size_t k = at; k < end; ++k) place = std::min(place, frames[k].file);
        for (std::size_t k = at; k < end; ++k) taken_[frames[k].file] = frames[k].file != place;
        runs_[place] = {run, frames[at].file};
        after_gap = run.last + 1;
        at = end;
      }
    }
    from = to;
  }
  skip_taken();
}

void FolderClips::skip_taken() {
  while (next_ < places_.size() && taken_[next_]) ++next_;
}

bool FolderClips::has_next() {
  if (!grouped_) group();
  return next_ < places_.size();
}

std::optional<WalkClip> FolderClips::next() {
  if (!has_next()) return std::nullopt;
  const std::size_t i = next_++;
  WalkClip clip{file_at(i)};
  if (auto run = runs_.find(i); run != runs_.end()) {
    clip.run = run->second.first;
    clip.file = file_at(run->second.second);
  }
  // A spanned clip takes its own file and those that follow it without a gap; a gap starts
  // another, whose file before it is missing.
  const std::string text = path_text((*first_.beside)[places_[i]]);
  if (auto place = span_place(text)) {
    const std::map<int, std::size_t>& set = sets_[ascii_lower(place->clip)];
    if (place->number != 1) clip.missing = span_file_name(text, place->number - 1);
    for (int n = place->number + 1; set.contains(n); ++n) {
      clip.more.push_back(file_at(set.at(n)));
      taken_[set.at(n)] = true;
    }
  }
  skip_taken();
  return clip;
}
