#pragma once

// Who may change ExifTool's folder (C:\exiftool), whose exiftool.exe kestrune_main runs as whoever
// builds a list: the rule that both programs apply, read from the folder's owner and permission
// entries, and the words in which it names those it does not trust.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Who may change ExifTool's folder and files, other than those trusted with it: Administrators,
// SYSTEM, TrustedInstaller, CREATOR OWNER and the user who runs the program. Owners other than
// these count too, since an owner may always change an object's permissions.
struct Untrusted {
  std::vector<std::string> changers;  // their SIDs, each once ("S-1-5-32-545")
  std::vector<std::string> owners;
  // Entries whose type, rights or SID cannot be read, as written ("(A;;ZZ;;;WD)"): they may give
  // anyone anything.
  std::vector<std::string> unreadable;
  bool empty() const { return changers.empty() && owners.empty() && unreadable.empty(); }
};

// Adds to `found` what the security descriptor `sddl` (SDDL text with its owner and its access
// control list) shows: its owner when not trusted, and everyone not trusted whom an allow entry
// gives a right to write, add, delete, change permissions or take ownership, in the object
// itself or in what is put in it, unless an earlier deny entry takes it away. `user_sid` is the
// SID of the user who runs the program. With `explicit_only`, entries inherited from the folder
// above, which is checked itself, are left out.
void find_untrusted(std::string_view sddl, std::string_view user_sid, bool explicit_only,
                    Untrusted& found);

// The name of the account or group with a SID, where the system can give it.
using AccountName = std::function<std::optional<std::string>(std::string_view sid)>;

// A SID by the name `account_name` gives it, with the SID in brackets ("Users (S-1-5-32-545)"),
// else by the name Windows gives it in English where it is a well-known one ("Users"), else as
// it is; the names found, so, joined: "A", "A and B", "A, B and C".
std::string sid_in_words(std::string_view sid, const AccountName& account_name = {});
std::string listed_in_words(const std::vector<std::string>& sids,
                            const AccountName& account_name = {});

// What `found` shows, in words, about the folder shown as `shown`: "Everyone (S-1-1-0) may change
// C:\exiftool or what is in it, and ... owns it or a file in it"; empty when it shows nothing.
std::string who_may_change(const Untrusted& found, std::string_view shown,
                           const AccountName& account_name = {});

// Who, besides those trusted, may change `folder`, the program `program` in it or anything in
// its exiftool_files folder, or owns one of them. On Windows the folder's whole access control
// list is read and, of the files, the entries of their own, as the rest comes from the folder; a
// file that is not there is nothing to check. On POSIX the folder's mode bits are read: its
// group and every user, where they may write to it, are named in words. The error names the
// failed call, in the system's words ("GetNamedSecurityInfoW: Access is denied.").
std::expected<Untrusted, std::string> untrusted_in(const std::filesystem::path& folder,
                                                   const std::filesystem::path& program);

// The name of the account or group with the SID `sid`, where the system knows it; aliases as
// SDDL writes them ("BU") are read too. On POSIX none: those named there are already in words.
std::optional<std::string> account_name(std::string_view sid);
