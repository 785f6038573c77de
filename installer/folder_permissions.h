#pragma once

#include <string>
#include <string_view>
#include <vector>

// The security descriptor, in SDDL text, that C:\exiftool is made with: full control for SYSTEM,
// Administrators and the user `user_sid` (as "S-1-5-21-..."), read and run for Users, for the
// folder and everything that will be put in it, and nothing inherited from the drive.
std::string protected_folder_sddl(std::string_view user_sid);

// Who may change ExifTool's folder and files, other than those trusted with it: Administrators,
// SYSTEM, TrustedInstaller, CREATOR OWNER and the user who runs the program. Owners other than
// these count too, since an owner may always change an object's permissions.
struct Untrusted {
  std::vector<std::string> changers;  // their SIDs, each once ("S-1-5-32-545")
  std::vector<std::string> owners;
  bool empty() const { return changers.empty() && owners.empty(); }
};

// Adds to `found` what the security descriptor `sddl` (SDDL text with its owner and its access
// control list) shows: its owner when not trusted, and everyone not trusted whom an allow entry
// gives a right to write, add, delete, change permissions or take ownership, in the object
// itself or in what is put in it, unless an earlier deny entry takes it away. `user_sid` is the
// SID of the user who runs the program. With `explicit_only`, entries inherited from the folder
// above, which is checked itself, are left out.
void find_untrusted(std::string_view sddl, std::string_view user_sid, bool explicit_only,
                    Untrusted& found);

// A SID by the name Windows gives it in English where it is a well-known one ("Users"), else as
// it is; the names found, so, joined: "A", "A and B", "A, B and C".
std::string sid_in_words(std::string_view sid);
std::string listed_in_words(const std::vector<std::string>& sids);
