#pragma once

#include <string>
#include <vector>

#include "clip_timing.h"
#include "exiftool_reader.h"

// What one ExifTool run asks about a clip, request by request: the XMP start timecode together
// with every MXF start timecode and where in the file each was found, then the clip's length
// and what kind of file it is (file_kind.h).
const std::vector<std::vector<std::string>>& clip_tag_requests();

// The clip's tags from ExifTool's reply to those requests.
ClipTags clip_tags(const std::vector<TagLine>& reply);
