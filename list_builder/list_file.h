#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "clip_timing.h"

// The list file, "kestrune.edl" in the Desktop folder.
std::filesystem::path list_file_location(const std::filesystem::path& desktop);

// True when a regular file stands at the list file's place.
bool list_file_exists(const std::filesystem::path& list);

// Creates the list file empty, or cuts an existing one to nothing.
std::expected<void, std::string> create_empty_list(const std::filesystem::path& list);

// The three lines of one clip's event: the event line and the clip's name twice, in comments.
std::string event_block(std::int64_t clip_num, std::string_view name, const EventTimes& times);

// Adds a line end and an event block to the end of the list file.
std::expected<void, std::string> append_event(const std::filesystem::path& list,
                                              std::string_view block);

// The header block, the title, the frame count mode and an empty line, that takes the place of
// the list's first, empty line.
std::string header_block(std::string_view seq, bool dropFrame);

// Puts the header block in front of the events. The titled list is written beside the list and
// only then renamed over it, so the events are never lost.
std::expected<void, std::string> title_list(const std::filesystem::path& list, std::string_view seq,
                                            bool dropFrame);
