#pragma once

#include <string>
#include <string_view>
#include <vector>

// The security descriptor, in SDDL text, that C:\exiftool is made with: full control for SYSTEM,
// Administrators and the user `user_sid` (as "S-1-5-21-..."), read and run for Users, for the
// folder and everything that will be put in it, and nothing inherited from the drive.
std::string protected_folder_sddl(std::string_view user_sid);

// Which of the groups "Users", "Authenticated Users" and "Everyone" a folder's access control
// list, in SDDL text, lets change what is in the folder: add, delete or write files, or change
// their permissions or owner, or move the folder itself aside.
std::vector<std::string> groups_that_may_change(std::string_view sddl);
