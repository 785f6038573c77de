#pragma once

// Security descriptors of ExifTool's folder and files, in SDDL text, and what the trust rule
// (folder_trust.h) must find in each: the SIDs that may change it and the owners not trusted.

#include <string>
#include <vector>

inline constexpr const char* kRunningUser = "S-1-5-21-1-2-3-1001";

struct TrustCase {
  const char* what;
  const char* sddl;
  bool explicit_only;  // a file in the folder: only its own entries count
  std::vector<std::string> changers;
  std::vector<std::string> owners;
  const char* user = kRunningUser;
  std::vector<std::string> unreadable = {};  // entries that cannot be read, as written
};

// What Windows gives a folder made under C:\ without permissions of its own: Authenticated Users
// may change it and, through the inherit-only entry, every file put in it.
inline constexpr const char* kInheritedFromDrive =
    "O:S-1-5-21-1-2-3-1001D:AI(A;ID;FA;;;BA)(A;OICIIOID;GA;;;BA)(A;ID;FA;;;SY)"
    "(A;OICIIOID;GA;;;SY)(A;OICIID;0x1200a9;;;BU)(A;ID;0x1301bf;;;AU)(A;OICIIOID;SDGXGWGR;;;AU)";

inline const std::vector<TrustCase> kTrustCases = {
    // What the setup makes as an administrator: no user of the PC is warned about it.
    {"the setup's own folder, made as an administrator",
     "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)",
     false,
     {},
     {}},
    {"the setup's own folder, made as the user",
     "O:S-1-5-21-1-2-3-1001D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;S-1-5-21-1-2-3-1001)"
     "(A;OICI;0x1200a9;;;BU)",
     false,
     {},
     {}},
    {"inherited from the drive root", kInheritedFromDrive, false, {"S-1-5-11"}, {}},
    {"made by another user, who owns it",
     "O:S-1-5-21-1-2-3-1005D:P(A;OICI;FA;;;S-1-5-21-1-2-3-1005)(A;OICI;0x1200a9;;;BU)",
     false,
     {"S-1-5-21-1-2-3-1005"},
     {"S-1-5-21-1-2-3-1005"}},
    {"INTERACTIVE with full control",
     "D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;IU)",
     false,
     {"S-1-5-4"},
     {}},
    {"owned by Guests, read only", "O:BGD:P(A;OICI;FR;;;WD)", false, {}, {"S-1-5-32-546"}},
    {"Power Users and another account, SIDs written out",
     "D:(A;OICI;0x1301bf;;;S-1-5-32-547)(A;;WD;;;S-1-5-21-7-7-7-1010)",
     false,
     {"S-1-5-32-547", "S-1-5-21-7-7-7-1010"},
     {}},
    {"the trusted ones",
     "O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464D:PAI(A;;FA;;;S-1-5-80-"
     "956008885-3418522649-1831038044-1853292631-2271478464)(A;OICIIO;GA;;;CO)(A;OICI;FA;;;S-1-5-"
     "18)(A;OICI;FA;;;S-1-5-32-544)(A;OICI;FA;;;S-1-5-21-1-2-3-1001)",
     false,
     {},
     {}},
    {"read-only rights by letter codes", "D:(A;OICI;FR;;;WD)(A;OICI;FX;;;AU)", false, {}, {}},
    {"Everyone by SID, generic all", "D:(A;OICI;GA;;;S-1-1-0)", false, {"S-1-1-0"}, {}},
    {"no access control list", "D:NO_ACCESS_CONTROL", false, {"S-1-1-0"}, {}},
    {"empty access control list", "D:P", false, {}, {}},
    // Adding a file (0x2) is enough to plant one; deleting a child (0x40) to swap exiftool.exe.
    {"add file only", "D:(A;;0x2;;;AU)", false, {"S-1-5-11"}, {}},
    {"delete child only", "D:(A;;0x40;;;BU)", false, {"S-1-5-32-545"}, {}},
    {"change permissions only", "D:(A;;WD;;;BU)", false, {"S-1-5-32-545"}, {}},
    {"take ownership only", "D:(A;;WO;;;BG)", false, {"S-1-5-32-546"}, {}},
    {"delete the folder itself", "D:(A;;SD;;;AU)", false, {"S-1-5-11"}, {}},
    {"inherit-only write to files", "D:(A;OIIO;FW;;;BU)", false, {"S-1-5-32-545"}, {}},
    // Windows takes the entries in order: a right denied first stays denied.
    {"denied before it is allowed", "D:(D;OICI;FA;;;BU)(A;OICI;FA;;;BU)", false, {}, {}},
    {"modify denied, full control allowed",
     "D:(D;OICI;0x1301bf;;;BU)(A;OICI;FA;;;BU)",
     false,
     {"S-1-5-32-545"},
     {}},
    {"allowed before it is denied",
     "D:(A;OICI;FA;;;BU)(D;OICI;FW;;;BU)",
     false,
     {"S-1-5-32-545"},
     {}},
    {"denied to Everyone, so to each",
     "D:(D;OICI;0x1301bf;;;WD)(A;OICI;0x1301bf;;;IU)",
     false,
     {},
     {}},
    // Who belongs to Users is not known from the list alone.
    {"denied to Users, not to an account",
     "D:(D;OICI;FA;;;BU)(A;OICI;FA;;;S-1-5-21-7-7-7-1010)",
     false,
     {"S-1-5-21-7-7-7-1010"},
     {}},
    {"denied on the folder only, files still open",
     "D:(D;;FA;;;AU)(A;OICI;FA;;;AU)",
     false,
     {"S-1-5-11"},
     {}},
    {"audit entries after the list", "D:(A;OICI;FR;;;WD)S:(AU;SAFA;FA;;;WD)", false, {}, {}},
    {"a file: inherited entries are the folder's",
     "O:BAD:AI(A;ID;FA;;;BU)(A;;FA;;;S-1-5-21-9-9-9-1)",
     true,
     {"S-1-5-21-9-9-9-1"},
     {}},
    {"a file owned by another user",
     "O:S-1-5-21-9-9-9-1D:AI(A;ID;FA;;;BA)",
     true,
     {},
     {"S-1-5-21-9-9-9-1"}},
    // Windows writes rights as letter codes where it can, and the codes of other kinds of
    // object share their bits with files': KW (0x20006) is writing and appending to a file, DC
    // (0x2) is writing to it, and generic write and all include writing.
    {"Everyone with key write", "D:(A;OICI;KW;;;WD)", false, {"S-1-1-0"}, {}},
    {"Everyone with key all", "D:(A;OICI;KA;;;WD)", false, {"S-1-1-0"}, {}},
    {"key read and run", "D:(A;OICI;KRKX;;;WD)", false, {}, {}},
    {"generic write", "D:(A;OICI;GW;;;BU)", false, {"S-1-5-32-545"}, {}},
    {"generic read and run", "D:(A;OICI;GRGX;;;BU)", false, {}, {}},
    {"create child and delete child codes", "D:(A;;CCDC;;;IU)", false, {"S-1-5-4"}, {}},
    {"every code at once",
     "D:(A;;CCDCLCSWRPWPDTLOCRSDRCWDWOGAGRGWGXFAFRFWFXKAKRKWKX;;;AU)",
     false,
     {"S-1-5-11"},
     {}},
    {"codes that change nothing", "D:(A;;CCSWRPLOCRRC;;;AU)", false, {}, {}},
    {"hex in capitals", "D:(A;;0X40000000;;;BU)", false, {"S-1-5-32-545"}, {}},
    {"key write denied first", "D:(D;OICI;KW;;;BU)(A;OICI;0x20006;;;BU)", false, {}, {}},
    // An entry that cannot be read may give anyone anything: it is named, never passed over.
    {"unknown code", "D:(A;OICI;ZZ;;;WD)", false, {}, {}, kRunningUser, {"(A;OICI;ZZ;;;WD)"}},
    {"a letter too many", "D:(A;;FAG;;;BU)", false, {}, {}, kRunningUser, {"(A;;FAG;;;BU)"}},
    {"hex without digits", "D:(A;;0x;;;BU)", false, {}, {}, kRunningUser, {"(A;;0x;;;BU)"}},
    {"no rights", "D:(A;;;;;BU)", false, {}, {}, kRunningUser, {"(A;;;;;BU)"}},
    {"a SID that is no SID",
     "D:(A;;FA;;;S-1-5-x)(A;;FA;;;)",
     false,
     {},
     {},
     kRunningUser,
     {"(A;;FA;;;S-1-5-x)", "(A;;FA;;;)"}},
    {"too few fields", "D:(A;;FA;;)", false, {}, {}, kRunningUser, {"(A;;FA;;)"}},
    {"unknown type", "D:(Q;;FA;;;BU)", false, {}, {}, kRunningUser, {"(Q;;FA;;;BU)"}},
    {"an unreadable denial takes nothing away",
     "D:(D;;ZZ;;;BU)(A;;FA;;;BU)",
     false,
     {"S-1-5-32-545"},
     {},
     kRunningUser,
     {"(D;;ZZ;;;BU)"}},
    {"an entry never closed",
     "D:(A;;FR;;;BU)(A;;FA;;;WD",
     false,
     {},
     {},
     kRunningUser,
     {"(A;;FA;;;WD"}},
    // What wine makes up from a folder's Unix mode bits, 0755 and 0777.
    {"wine, not writable by others",
     "O:S-1-5-21-0-0-0-1000D:(A;OICI;FA;;;SY)(A;OICI;FA;;;S-1-5-21-0-0-0-1000)"
     "(A;OICI;0x1200a9;;;WD)",
     false,
     {},
     {},
     "S-1-5-21-0-0-0-1000"},
    {"wine, writable by all",
     "O:S-1-5-21-0-0-0-1000D:(A;OICI;FA;;;SY)(A;OICI;FA;;;S-1-5-21-0-0-0-1000)"
     "(A;OICI;0x1301ff;;;WD)",
     false,
     {"S-1-1-0"},
     {},
     "S-1-5-21-0-0-0-1000"},
};
