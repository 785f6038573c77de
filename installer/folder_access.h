#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "folder_permissions.h"

// Makes the one folder `folder` so that only the system's administrators and the user running the
// setup may change what is in it, and everyone else may only read and run it. The error says
// which step failed, in the system's words; nothing is made then.
std::expected<void, std::string> create_protected_folder(const std::filesystem::path& folder);

// Who, besides those trusted with ExifTool (folder_permissions.h), may change `folder`,
// exiftool.exe in it or anything in its exiftool_files folder, or owns one of them: on Windows
// the folder's whole access control list is read and, of the files, the entries of their own.
std::expected<Untrusted, std::string> untrusted_in(const std::filesystem::path& folder);

// The command with which an administrator makes `folder` safe again: only those trusted may
// change it, Administrators own it and everything in it, and what is in it has no permissions
// of its own. `found` is what untrusted_in found.
std::string lock_down_command(const std::filesystem::path& folder, const Untrusted& found);
