/*
 * Supplies the fixed dialogue texts as compile-time string views; the questions end in ">>> " with
 * no line break, so whatever is printed next follows on the same line.
 */
#pragma once

#include <string_view>

// What kestrune_main prints, word for word, where the end-to-end tests compare whole transcripts.
inline constexpr std::string_view kWelcome =
    "Welcome to Kestrune!\n"
    "This script will generate an EDL of all the shots in your directory with new start and end "
    "timecodes based on the number of frame handles.\n";
inline constexpr std::string_view kMenu =
    "Select Frame Rate:\nA. 23.98\nB. 24\nC. 25\nD. 29.97\nE. 30\nF. 50\nG. 59.94\nH. 60\n>>> ";
inline constexpr std::string_view kOverwrite =
    "You already have kestrune.edl on your desktop. This script will overwrite that file. Do you "
    "want to continue? y/n\n>>> ";
inline constexpr std::string_view kFolder = "Drag and drop folder or enter path\n>>> ";
