#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "timecode.h"

// The rate that a frame-rate menu answer chooses: one letter from A to H, in either case.
const FrameRate* menu_rate(std::string_view answer);

// The menu's letter for a rate: 'A' for 23.98.
char menu_letter(const FrameRate& rate);

// The text that a POSIX shell reads as one word: quoted in single quotes (as they are), in double
// quotes (where a backslash escapes only $ ` " \ and a line end) or by backslashes, and any
// of them run together ('Director'\''s cut'); nothing for text of more than one word or with a
// quote never closed.
std::optional<std::string> shell_word(std::string_view text);

// The folder that a folder answer names: the answer as typed, or else the answer as a
// terminal writes a dropped path, with white space around it taken off and then, where
// `shell_quoting` (POSIX terminals), read as one word of the shell (shell_word), elsewhere with
// one pair of matching quotes taken off (a Windows console's drop). `is_folder_at` tells
// whether a path, in the form long_path gives, is a folder; without it the system is asked.
std::optional<std::filesystem::path> folder_from_answer(
    std::string_view answer, bool shell_quoting,
    const std::function<bool(const std::filesystem::path&)>& is_folder_at);
std::optional<std::filesystem::path> folder_from_answer(std::string_view answer,
                                                        bool shell_quoting);
