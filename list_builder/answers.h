#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "timecode.h"

// The rate that a frame-rate menu answer chooses: one letter from A to H, in either case.
const FrameRate* menu_rate(std::string_view answer);

// The menu's letter for a rate: 'A' for 23.98.
char menu_letter(const FrameRate& rate);

// The folder that a folder answer names: the answer as typed, or else the answer as a
// terminal writes a dropped path, with white space around it and one pair of matching quotes
// taken off, and, where `backslash_escapes` (POSIX shells), "\ " read as " ".
std::optional<std::filesystem::path> folder_from_answer(std::string_view answer,
                                                        bool backslash_escapes);
