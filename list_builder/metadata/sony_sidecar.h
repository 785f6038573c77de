#pragma once

#include <optional>

#include "exiftool_reader.h"
#include "walk.h"

// The XML file that a Sony camera writes beside each clip on the card, <clip name>M01.XML,
// found among the files of the clip's own folder whatever the letter case of its name.

// The clip's <name>M01.XML beside it, where the walk found one, as ExifTool is given it.
std::optional<SideFile> sony_sidecar(const FoundFile& clip);
