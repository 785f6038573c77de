#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "folder_trust.h"

// The security descriptor, in SDDL text, that C:\exiftool is made with: full control for SYSTEM
// and Administrators, read and run for Users, for the folder and everything that will be put in
// it, and nothing inherited from the drive. Without `user_sid` Administrators own it, which only
// an administrator can set, and no user has an entry of their own: no other user of the PC is
// warned about it. With it (as "S-1-5-21-..."), for a setup that is no administrator, that user
// gets full control too and owns it.
std::string protected_folder_sddl(std::optional<std::string_view> user_sid);

// The lines with which an administrator makes `folder` safe again, each one icacls call whose
// arguments run as they are in Command Prompt and in PowerShell: Administrators own the folder
// and everything in it, only SYSTEM and Administrators may change it and Users read and run it,
// those in `found.changers` lose their entries, and what is in it takes the folder's.
std::vector<std::string> lock_down_lines(std::string_view folder, const Untrusted& found);
