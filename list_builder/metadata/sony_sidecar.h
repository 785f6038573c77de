#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "exiftool_reader.h"
#include "walk.h"

// The XML file that a Sony camera writes beside each clip on the card, <clip name>M01.XML,
// found among the files of the walk whatever the letter case of its name.

// The walk's files by their paths below the folder, in lower case.
using FileIndex = std::map<std::filesystem::path::string_type, std::filesystem::path>;
FileIndex index_files(const std::vector<FoundFile>& files);

// The clip's <name>M01.XML beside it, where the walk found one, as ExifTool is given it.
std::optional<SideFile> sony_sidecar(const FoundFile& clip, const FileIndex& files);
