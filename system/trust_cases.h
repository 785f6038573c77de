#pragma once

// Security descriptors of ExifTool's folder and files, in SDDL text, and what the trust rule
// (folder_trust.h) must find in each: the SIDs that may change it and the owners not trusted.

#include <string>
#include <vector>

inline constexpr const char* kRunningUser = "S-1-5-21-1-2-3-1001";

struct TrustCase {
  const char* what;
  const char* sddl;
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
     {},
     {}},
    {"the setup's own folder, made as the user",
     "O:S-1-5-21-1-2-3-1001D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;S-1-5-21-1-2-3-1001)"
     "(A;OICI;0x1200a9;;;BU)",
     {},
     {}},
    {"inherited from the drive root", kInheritedFromDrive, {"S-1-5-11"}, {}},
    {"made by another user, who owns it",
     "O:S-1-5-21-1-2-3-1005D:P(A;OICI;FA;;;S-1-5-21-1-2-3-1005)(A;OICI;0x1200a9;;;BU)",
     {"S-1-5-21-1-2-3-1005"},
     {"S-1-5-21-1-2-3-1005"}},
    {"INTERACTIVE with full control", "D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;IU)", {"S-1-5-4"}, {}},
    {"owned by Guests, read only", "O:BGD:P(A;OICI;FR;;;WD)", {}, {"S-1-5-32-546"}},
    {"Power Users and another account, SIDs written out",
     "D:(A;OICI;0x1301bf;;;S-1-5-32-547)(A;;WD;;;S-1-5-21-7-7-7-1010)",
     {"S-1-5-32-547", "S-1-5-21-7-7-7-1010"},
     {}},
    {"the trusted ones",
     "O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464D:PAI(A;;FA;;;S-1-5-80-"
     "956008885-3418522649-1831038044-1853292631-2271478464)(A;OICIIO;GA;;;CO)(A;OICI;FA;;;S-1-5-"
     "18)(A;OICI;FA;;;S-1-5-32-544)(A;OICI;FA;;;S-1-5-21-1-2-3-1001)",
     {},
     {}},
    {"read-only rights by letter codes", "D:(A;OICI;FR;;;WD)(A;OICI;FX;;;AU)", {}, {}},
    {"Everyone by SID, generic all", "D:(A;OICI;GA;;;S-1-1-0)", {"S-1-1-0"}, {}},
    {"no access control list", "D:NO_ACCESS_CONTROL", {"S-1-1-0"}, {}},
    {"empty access control list", "D:P", {}, {}},
    // Adding a file (0x2) is enough to plant one; deleting a child (0x40) to swap exiftool.exe.
    {"add file only", "D:(A;;0x2;;;AU)", {"S-1-5-11"}, {}},
    {"delete child only", "D:(A;;0x40;;;BU)", {"S-1-5-32-545"}, {}},
    {"change permissions only", "D:(A;;WD;;;BU)", {"S-1-5-32-545"}, {}},
    {"take ownership only", "D:(A;;WO;;;BG)", {"S-1-5-32-546"}, {}},
    {"delete the folder itself", "D:(A;;SD;;;AU)", {"S-1-5-11"}, {}},
    {"inherit-only write to files", "D:(A;OIIO;FW;;;BU)", {"S-1-5-32-545"}, {}},
    // Windows takes the entries in order: a right denied first stays denied.
    {"denied before it is allowed", "D:(D;OICI;FA;;;BU)(A;OICI;FA;;;BU)", {}, {}},
    {"modify denied, full control allowed",
     "D:(D;OICI;0x1301bf;;;BU)(A;OICI;FA;;;BU)",
     {"S-1-5-32-545"},
     {}},
    {"allowed before it is denied", "D:(A;OICI;FA;;;BU)(D;OICI;FW;;;BU)", {"S-1-5-32-545"}, {}},
    {"denied to Everyone, so to each", "D:(D;OICI;0x1301bf;;;WD)(A;OICI;0x1301bf;;;IU)", {}, {}},
    // Who belongs to Users is not known from the list alone.
    {"denied to Users, not to an account",
     "D:(D;OICI;FA;;;BU)(A;OICI;FA;;;S-1-5-21-7-7-7-1010)",
     {"S-1-5-21-7-7-7-1010"},
     {}},
    {"denied on the folder only, files still open",
     "D:(D;;FA;;;AU)(A;OICI;FA;;;AU)",
     {"S-1-5-11"},
     {}},
    {"audit entries after the list", "D:(A;OICI;FR;;;WD)S:(AU;SAFA;FA;;;WD)", {}, {}},
    // A file moved in from elsewhere on the drive keeps the entries it inherited there.
    {"a file: inherited entries count too",
     "O:BAD:AI(A;ID;FA;;;BU)(A;;FA;;;S-1-5-21-9-9-9-1)",
     {"S-1-5-32-545", "S-1-5-21-9-9-9-1"},
     {}},
    {"a file that inherited Everyone's full control", "O:BAD:AI(A;ID;FA;;;WD)", {"S-1-1-0"}, {}},
    {"a file owned by another user",
     "O:S-1-5-21-9-9-9-1D:AI(A;ID;FA;;;BA)",
     {},
     {"S-1-5-21-9-9-9-1"}},
    // Windows writes rights as letter codes where it can, and the codes of other kinds of
    // object share their bits with files': KW (0x20006) is writing and appending to a file, DC
    // (0x2) is writing to it, and generic write and all include writing.
    {"Everyone with key write", "D:(A;OICI;KW;;;WD)", {"S-1-1-0"}, {}},
    {"Everyone with key all", "D:(A;OICI;KA;;;WD)", {"S-1-1-0"}, {}},
    {"key read and run", "D:(A;OICI;KRKX;;;WD)", {}, {}},
    {"generic write", "D:(A;OICI;GW;;;BU)", {"S-1-5-32-545"}, {}},
    {"generic read and run", "D:(A;OICI;GRGX;;;BU)", {}, {}},
    {"create child and delete child codes", "D:(A;;CCDC;;;IU)", {"S-1-5-4"}, {}},
    {"every code at once",
     "D:(A;;CCDCLCSWRPWPDTLOCRSDRCWDWOGAGRGWGXFAFRFWFXKAKRKWKX;;;AU)",
     {"S-1-5-11"},
     {}},
    {"codes that change nothing", "D:(A;;CCSWRPLOCRRC;;;AU)", {}, {}},
    {"hex in capitals", "D:(A;;0X40000000;;;BU)", {"S-1-5-32-545"}, {}},
    {"key write denied first", "D:(D;OICI;KW;;;BU)(A;OICI;0x20006;;;BU)", {}, {}},
    // An entry that cannot be read may give anyone anything: it is named, never passed over.
    {"unknown code", "D:(A;OICI;ZZ;;;WD)", {}, {}, kRunningUser, {"(A;OICI;ZZ;;;WD)"}},
    {"a letter too many", "D:(A;;FAG;;;BU)", {}, {}, kRunningUser, {"(A;;FAG;;;BU)"}},
    {"hex without digits", "D:(A;;0x;;;BU)", {}, {}, kRunningUser, {"(A;;0x;;;BU)"}},
    {"no rights", "D:(A;;;;;BU)", {}, {}, kRunningUser, {"(A;;;;;BU)"}},
    {"a SID that is no SID",
     "D:(A;;FA;;;S-1-5-x)(A;;FA;;;)",
     {},
     {},
     kRunningUser,
     {"(A;;FA;;;S-1-5-x)", "(A;;FA;;;)"}},
    {"too few fields", "D:(A;;FA;;)", {}, {}, kRunningUser, {"(A;;FA;;)"}},
    {"unknown type", "D:(Q;;FA;;;BU)", {}, {}, kRunningUser, {"(Q;;FA;;;BU)"}},
    {"an unreadable denial takes nothing away",
     "D:(D;;ZZ;;;BU)(A;;FA;;;BU)",
     {"S-1-5-32-545"},
     {},
     kRunningUser,
     {"(D;;ZZ;;;BU)"}},
    {"an entry never closed", "D:(A;;FR;;;BU)(A;;FA;;;WD", {}, {}, kRunningUser, {"(A;;FA;;;WD"}},
    // Only a plain deny takes a right away: a conditional deny holds only while its condition
    // does, an object deny only for its object type, and the rest grant nothing and deny nothing.
    {"a conditional deny takes nothing away",
     "O:BAG:SYD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(XD;OICI;FA;;;WD;(Member_of {SID(BA)}))"
     "(A;OICI;FA;;;WD)",
     {"S-1-1-0"},
     {}},
    {"an object deny takes nothing away",
     "O:BAG:SYD:P(A;OICI;FA;;;SY)(OD;OICI;FA;bf967aba-0de6-11d0-a285-00aa003049e2;;WD)"
     "(OD;OICI;FA;;;WD)(A;OICI;FA;;;WD)",
     {"S-1-1-0"},
     {}},
    {"audit and label entries take nothing away",
     "D:(AU;SAFA;FA;;;WD)(AL;;FA;;;WD)(ML;;NWNRNX;;;LW)(A;;FA;;;WD)",
     {"S-1-1-0"},
     {}},
    {"audit, label and resource entries grant nothing",
     "D:P(A;OICI;FR;;;WD)(AU;SAFA;FA;;;WD)(ML;;NW;;;LW)(OU;SA;FA;;;WD)"
     "(RA;CI;;;;S-1-1-0;(\"Project\",TS,0,\"Windows\",\"SQL\"))",
     {},
     {}},
    // Conditional, object and callback allows grant what they name, whatever their condition.
    {"a condition holding a bracket, a colon and quotes",
     "O:BAG:SYD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(XA;OICI;0x1200a9;;;BU;(Member_of {SID(BA)} "
     "|| @User.ad://ext/department:88ce4b1ba0b0ba5d == \"IT\"))(A;OICI;FA;;;WD)",
     {"S-1-1-0"},
     {}},
    {"a conditional allow", "D:(XA;OICI;FA;;;BU;(Member_of {SID(BA)}))", {"S-1-5-32-545"}, {}},
    {"an object allow", "D:(OA;OICI;FW;;;AU)", {"S-1-5-11"}, {}},
    {"an object callback allow",
     "D:(ZA;OICI;0x2;bf967aba-0de6-11d0-a285-00aa003049e2;;IU;(@User.x == \"y\"))",
     {"S-1-5-4"},
     {}},
    {"a quoted entry inside a condition is no entry",
     "D:(XA;;FR;;;BU;(@User.title == \")(D;;FA;;;WD)(\"))(A;;FA;;;WD)",
     {"S-1-1-0"},
     {}},
    {"a trusted conditional allow", "D:(XA;OICI;FA;;;BA;(@User.x == \"y\"))", {}, {}},
    // An entry that cannot be read may give anyone anything: it is named, never passed over.
    {"a quote never closed",
     "D:(A;;FR;;;WD)(XA;;FR;;;BU;(@User.title == \"x))(A;;FA;;;WD)",
     {},
     {},
     kRunningUser,
     {"(XA;;FR;;;BU;(@User.title == \"x))(A;;FA;;;WD)"}},
    {"a condition never closed",
     "D:(XA;;FR;;;BU;(@User.title == \"x\")(A;;FA;;;WD)",
     {},
     {},
     kRunningUser,
     {"(XA;;FR;;;BU;(@User.title == \"x\")(A;;FA;;;WD)"}},
    {"an unreadable entry after readable ones",
     "D:(A;;FR;;;WD)(A;;FR;;;BU)(A;;FA;;;WD;(x))",
     {},
     {},
     kRunningUser,
     {"(A;;FA;;;WD;(x))"}},
    {"a plain entry with an object type",
     "D:(A;;FA;bf967aba-0de6-11d0-a285-00aa003049e2;;WD)",
     {},
     {},
     kRunningUser,
     {"(A;;FA;bf967aba-0de6-11d0-a285-00aa003049e2;;WD)"}},
    {"an unknown entry flag", "D:(A;QQ;FR;;;WD)", {}, {}, kRunningUser, {"(A;QQ;FR;;;WD)"}},
    {"a condition that is no bracket",
     "D:(XA;;FR;;;WD;x)",
     {},
     {},
     kRunningUser,
     {"(XA;;FR;;;WD;x)"}},
    {"two conditions in one field",
     "D:(XA;;FR;;;WD;(@User.x == \"y\")(@User.z == \"w\"))",
     {},
     {},
     kRunningUser,
     {"(XA;;FR;;;WD;(@User.x == \"y\")(@User.z == \"w\"))"}},
    {"an object type that is no GUID",
     "D:(OA;;FR;(x);;WD)",
     {},
     {},
     kRunningUser,
     {"(OA;;FR;(x);;WD)"}},
    {"an unknown list flag", "D:PX(A;;FR;;;WD)", {}, {}, kRunningUser, {"PX"}},
    {"text between entries", "D:(A;;FR;;;WD) (A;;FR;;;BU)x", {}, {}, kRunningUser, {" ", "x"}},
    {"a list written twice", "D:(D;;FA;;;WD)D:(A;;FA;;;WD)", {}, {}, kRunningUser, {"D:"}},
    {"an owner that is no SID", "O:junkD:P", {}, {}, kRunningUser, {"O:junk"}},
    {"text before the first section", "xO:BAD:P", {}, {}, kRunningUser, {"x"}},
    // Without an access control list anyone may do anything.
    {"no list written", "O:BA", {"S-1-1-0"}, {}},
    // What wine makes up from a folder's Unix mode bits, 0755 and 0777.
    {"wine, not writable by others",
     "O:S-1-5-21-0-0-0-1000D:(A;OICI;FA;;;SY)(A;OICI;FA;;;S-1-5-21-0-0-0-1000)"
     "(A;OICI;0x1200a9;;;WD)",
     {},
     {},
     "S-1-5-21-0-0-0-1000"},
    {"wine, writable by all",
     "O:S-1-5-21-0-0-0-1000D:(A;OICI;FA;;;SY)(A;OICI;FA;;;S-1-5-21-0-0-0-1000)"
     "(A;OICI;0x1301ff;;;WD)",
     {"S-1-1-0"},
     {},
     "S-1-5-21-0-0-0-1000"},
};
