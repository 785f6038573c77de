#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A camera card as a DIT offloads it, Sony-, P2- and AVCHD-like at once: two clips, one clip cut
// short, one clip for the test to make unreadable, and 27 files that cameras and offloads write
// around clips (among them two proxies and a P2 clip's two sound files).

// The clip that the test makes unreadable, below the card's folder.
inline constexpr std::string_view kCardUnreadable = "PRIVATE/AVCHD/BDMV/STREAM/00001.MTS";

// Makes `folder` hold the card and nothing else.
void make_card(const std::filesystem::path& folder);

// The answers of a run over the card at `folder`: 25 fps, no handles.
std::string card_answers(const std::string& folder);

// What the run prints between "Working on it..." and "Name your sequence", line by line, where
// ExifTool gives `unreadable_words` for the unreadable clip and the system separates folders
// with `separator`. A '*' stands for the rest of ExifTool's words on the cut clip, which its
// versions give differently.
std::vector<std::string> card_notices(const std::string& unreadable_words, char separator);

// True when `output` says, between "Working on it..." and "Name your sequence", exactly the
// lines that `expected` gives; tells what differs.
bool says_card_notices(std::string output, const std::vector<std::string>& expected,
                       std::string& difference);

// A list's event lines, without the comments after each or their line ends.
std::vector<std::string> event_lines(const std::string& list);

// The titled list that the run writes.
std::string card_list();
