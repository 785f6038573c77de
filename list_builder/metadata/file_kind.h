#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exiftool_reader.h"

// What ExifTool makes of a file, from the same run that reads its clip's tags: its type, and
// its own words about what kept it from reading the file.
struct FileKind {
  std::optional<std::string> mime_type;  // MIMEType, such as "video/quicktime"
  std::string problem;  // ExifTool's error, else its warning, such as "File format error"
};

// The file's kind from ExifTool's reply to the clip's requests.
FileKind file_kind(const std::vector<TagLine>& reply);

// Whether the file is one of the "._<name>" files in which macOS keeps another file's Finder
// data on disks of other systems: never a clip, whatever its extension.
bool is_finder_data(std::string_view name);

// The kind under which a file that a camera writes beside a clip is counted among the files that
// are no clips, without ExifTool reading it: a proxy (DJI's .LRF, GoPro's and Insta360's .LRV),
// or a sound file of a P2 clip (CONTENTS/AUDIO/<clip>NN.MXF beside its picture,
// CONTENTS/VIDEO/<clip>.MXF). Nothing for any other file.
std::optional<std::string> companion_kind(const std::filesystem::path& path);

// Whether the file holds video or sound: by the type ExifTool gives it or, where ExifTool cannot
// tell, by an extension that cameras and sound recorders give their clips (but for macOS's "._"
// files beside them).
bool is_media_file(const FileKind& kind, const std::filesystem::path& name);
