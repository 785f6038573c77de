#pragma once

#include <expected>
#include <filesystem>
#include <string>

// The folder the user sees as the Desktop, where the list is written; the error says what is
// wrong and what to do.
std::expected<std::filesystem::path, std::string> desktop_folder();
