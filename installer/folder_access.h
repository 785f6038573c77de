#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "folder_trust.h"

// Makes the one folder `folder` so that only the system's administrators may change what is in
// it, and everyone else may only read and run it; gives what other users of the machine will
// find untrusted in it (nothing when administrators own it). On Windows a setup that is no
// administrator cannot make Administrators the owner: the folder is then the user's, who may
// change it too. The error says which step failed, in the system's words; nothing is made then.
std::expected<Untrusted, std::string> create_protected_folder(const std::filesystem::path& folder);

// The commands, one a line, with which an administrator makes `folder` safe again: only those
// trusted may change it, Administrators own it and everything in it, and what is in it has no
// permissions of its own. `found` is what untrusted_in (folder_trust.h) found.
std::vector<std::string> lock_down_commands(const std::filesystem::path& folder,
                                            const Untrusted& found);

// Where an administrator runs those commands, in words that follow "run these lines".
std::string where_to_run_commands();
