#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

// Makes the one folder `folder` so that only the system's administrators and the user running the
// setup may change what is in it, and everyone else may only read and run it. The error says
// which step failed, in the system's words; nothing is made then.
std::expected<void, std::string> create_protected_folder(const std::filesystem::path& folder);

// Who, besides administrators and the folder's owner, may change what is in `folder`: on Windows
// the groups Users, Authenticated Users and Everyone. Empty when nobody may.
std::expected<std::vector<std::string>, std::string> who_may_change(
    const std::filesystem::path& folder);

// The command with which an administrator takes those rights away again.
std::string lock_down_command(const std::filesystem::path& folder);
