#pragma once

#include <optional>
#include <string>
#include <string_view>

// A RED clip longer than a file's 4 GB is spanned over <clip>_001.R3D, <clip>_002.R3D, ... in one
// folder; every clip's first file is _001.

// A file's place in such a set: its clip's name and its number (2 for _002).
struct SpanPlace {
  std::string clip;
  int number = 0;
};

// The place of a file named <clip>_NNN.R3D (three digits, the extension in any case); nothing
// for any other name.
std::optional<SpanPlace> span_place(std::string_view name);

// The name of the file at `number` in the set of `like`'s clip, spelled as `like` is.
std::string span_file_name(std::string_view like, int number);
