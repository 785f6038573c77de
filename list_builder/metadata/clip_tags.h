#pragma once

#include <string>
#include <vector>

#include "clip_timing.h"
#include "exiftool_reader.h"

// What one ExifTool run asks about a clip, in one request so that the file is parsed once: its
// length, the XMP start timecode together with every MXF start timecode and where in the file
// each was found, how each counts, and what kind of file it is (file_kind.h).
const std::vector<std::vector<std::string>>& clip_tag_requests();

// What the same reply gives of an image sequence's first frame: its timecode and rate.
FrameTags frame_tags(const std::vector<TagLine>& reply);

// What the same ExifTool run asks about a Sony clip's <name>M01.XML beside it.
const std::vector<std::string>& sidecar_request();

// The clip's tags from ExifTool's reply to that request (and to the sidecar's).
ClipTags clip_tags(const std::vector<TagLine>& reply);
