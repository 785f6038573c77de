#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "clip_timing.h"
#include "hash_index.h"

// What the run says after the walk about the files it read but could make no clip of: each
// video or sound file by name, those of one extension that fail alike together, and the other
// files, which are no clips, counted by extension in one line.

// A video or sound file from which no clip could be made.
struct FailedClip {
  std::string shown;      // its path as the user is shown it
  std::string extension;  // as its name spells it, ".R3D"; empty where it has none
  std::string line;       // what is said of it alone
  std::string several;    // why, said of several such files: "they are ..."
};

// The files of one extension that are no clips: their count, and where the kind's words (the
// extension as the first such file spells it, or no_clip_kind's word) stand in
// LeftOut::kind_words.
struct NoClipKind {
  std::int64_t files = 0;
  std::uint32_t words_at = 0;
  std::uint32_t words_size = 0;
};

struct LeftOut {
  // The failed clips that the lines name: of those that fail alike (of one extension, whatever
  // its case, for one reason), the first few, in the order the walk found them.
  std::vector<FailedClip> failed;
  // How many clips fail alike, by their extension in lower case and the reason they fail for.
  std::map<std::string, std::int64_t> failed_alike;
  // The kinds of the files that are no clips, in the order the walk found them, each numbered
  // by the hash of its extension in lower case, and their words one after another: a few bytes
  // a kind, however many there are.
  HashIndex kind_numbers;
  std::vector<NoClipKind> kinds;
  std::string kind_words;
  std::int64_t no_clip_files = 0;
};

// Keeps a video or sound file whose tags gave no event (`timing.times` is missing); `problem` is
// ExifTool's own word on the file, where it gave one.
void add_failed_clip(LeftOut& left_out, const std::string& shown, const std::string& extension,
                     const ClipTiming& timing, const std::string& problem,
                     std::string_view handles);

// A file's extension as its name spells it, ".MP4"; "" where it has none (".DS_Store", "clip.").
std::string extension_of(std::string_view name);

// The kind under which a file that is no clip is counted: its extension, but one kind for all
// the "._" files beside the clips, in which macOS keeps their Finder data on other disks.
std::string no_clip_kind(std::string_view name);

// Counts a file that is no clip under its kind ("" for no extension), whatever its letter case.
void add_no_clip(LeftOut& left_out, const std::string& kind);

// The lines after the walk: a line for each failed clip, one for all those of one extension
// and one reason where there are more than 5, then one that counts the files that are no clips.
std::vector<std::string> left_out_lines(const LeftOut& left_out);

// The line that ends a run whose walk found files of which none is a clip; `folder` is the
// folder as it is shown.
std::string no_clip_found_line(const std::string& folder, std::int64_t files);
