#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "clip_timing.h"
#include "exiftool_reader.h"

// The words the run says about one clip as it reads it: what it guessed, or why it left the
// clip out.

// A text in double quotes, as names are shown.
std::string in_quotes(const std::string& text);

// What the user is told about a clip that was left out or read with a guess; nothing when the
// clip was read as it is. `start` is the start timecode's text that could not be read.
std::string clip_notice(const ClipTiming& timing, const std::string& name, const std::string& start,
                        std::string_view handles);

// What the user is told about how a listed clip was read where the file left a choice: a sound
// roll whose samples, or a picture whose frames, could not be counted, a start label that drop
// frame skips, a timecode track whose frames-a-second byte disagrees with its rate. Nothing for a
// clip read as it is.
std::vector<std::string> reading_notices(const ClipTiming& timing, const std::string& name);

// What the user is told about an event whose source runs past midnight; nothing for others.
std::string midnight_notice(const ClipTiming& timing, const std::string& name);

// What the user is told about a file that ExifTool could not read, of every kind but the two
// that mean ExifTool does not run at all (not_started, and stopped where it no longer starts).
std::string read_failure_notice(const ReadFailure& failure, const std::string& name);

// The line that ends a run whose ExifTool cannot be run, before the walk or during it.
std::string exiftool_missing_line(const ExifToolPlace& place, const std::string& reason);
