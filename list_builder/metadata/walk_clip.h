#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame_run.h"
#include "walk.h"

// The clips that one folder's files make: most files are a clip each; a RED clip spanned over
// several files is one, and so is each numbered run of image frames. Found from one folder's
// listing at a time, so that a walk can hand each folder's clips on as it lists it.

struct WalkClip {
  FoundFile file;  // the file ExifTool reads, whose name the clip's event takes
  // A spanned RED clip's files after `file`, in their order.
  std::vector<FoundFile> more = {};
  // Where `file` continues a spanned clip whose file before it is missing: that file's name.
  // The clip cannot be timed.
  std::string missing = {};
  // An image sequence's run of frames, of which `file` is the first.
  std::optional<FrameRun> run = std::nullopt;
};

// The name that the clip's event takes: its file's, or its run's (A_.[0001-0100].dpx).
std::filesystem::path clip_name(const WalkClip& clip);

// The clip's path below the walked folder as the user is shown it, with that name.
std::filesystem::path clip_relative(const WalkClip& clip);

// The clips of one folder's files, made one at a time in the listing's order, each at the place
// of its first file. The files are kept by their places in the folder's listing
// (FoundFile::beside), not as paths, so that a folder of any number of files, as a long scan of
// frames, costs a few bytes a file; a clip's paths are made as it is handed on.
class FolderClips {
 public:
  // Begins with the folder's first file that may be a clip.
  explicit FolderClips(const FoundFile& first);

  // Whether `file` is one of the same folder's files.
  bool holds_folder_of(const FoundFile& file) const { return file.beside == first_.beside; }
  // Adds a later file of the folder, after every file before it in the listing.
  void add(const FoundFile& file);

  // The next clip, once every file has been added; nothing after the last.
  std::optional<WalkClip> next();
  // Whether next() gives another clip.
  bool has_next();

 private:
  FoundFile file_at(std::size_t index) const;
  void group();
  void skip_taken();

  FoundFile first_;
  // Where the files' paths lead, the name left off: as the system reaches it, and as shown.
  std::filesystem::path::string_type folder_, relative_folder_;
  std::vector<std::uint32_t> places_;  // each added file's place in the listing
  std::vector<bool> taken_;            // by added file: part of a clip given at another's place
  // The runs of frames, by the added file at whose place each is given, with its first frame.
  std::map<std::size_t, std::pair<FrameRun, std::size_t>> runs_;
  // The spanned RED sets' files, by their clip's name in lower case and their number.
  std::map<std::string, std::map<int, std::size_t>> sets_;
  bool grouped_ = false;
  std::size_t next_ = 0;
};
