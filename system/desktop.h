#pragma once

#include <expected>
#include <filesystem>
#include <string>

// The folder the user sees as the Desktop, where the list is written; the error says what is
// wrong and what to do.
// On Windows it is the folder the shell names, also when that folder is not there (a Desktop
// that OneDrive kept, once OneDrive is unlinked): the list never goes to another folder.
std::expected<std::filesystem::path, std::string> desktop_folder();

// What the user does when the folder that desktop_folder gives is not there, in their words.
std::string missing_desktop_remedy();
