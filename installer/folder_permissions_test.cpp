#include "folder_permissions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Groups = std::vector<std::string>;

TEST(FolderPermissionsTest, TheSetupsFolderIsProtectedAndOpenToNoGroup) {
  const std::string sddl = protected_folder_sddl("S-1-5-21-1004336348-1177238915-682003330-1001");
  EXPECT_EQ(sddl,
            "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)"
            "(A;OICI;FA;;;S-1-5-21-1004336348-1177238915-682003330-1001)(A;OICI;0x1200a9;;;BU)");
  EXPECT_EQ(groups_that_may_change(sddl), Groups{});
}

struct Case {
  const char* what;
  const char* sddl;
  Groups groups;
};

// What Windows gives a folder made under C:\ without permissions of its own: Authenticated Users
// may change it and, through the inherit-only entry, every file put in it.
constexpr const char* kInheritedFromDrive =
    "D:AI(A;ID;FA;;;BA)(A;OICIIOID;GA;;;BA)(A;ID;FA;;;SY)(A;OICIIOID;GA;;;SY)"
    "(A;OICIID;0x1200a9;;;BU)(A;ID;0x1301bf;;;AU)(A;OICIIOID;SDGXGWGR;;;AU)";

const Case kCases[] = {
    {"inherited from the drive root", kInheritedFromDrive, {"Authenticated Users"}},
    {"read and run for Users only", "D:P(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)", {}},
    {"read-only rights by letter codes", "D:(A;OICI;FR;;;WD)(A;OICI;FX;;;AU)", {}},
    {"Users with modify, SID written out", "D:(A;OICI;0x1301bf;;;S-1-5-32-545)", {"Users"}},
    {"Everyone with full control", "D:PAI(A;OICI;FA;;;WD)", {"Everyone"}},
    {"Everyone by SID, generic all", "D:(A;OICI;GA;;;S-1-1-0)", {"Everyone"}},
    {"no access control list", "D:NO_ACCESS_CONTROL", {"Everyone"}},
    {"empty access control list", "D:P", {}},
    {"every group at once",
     "D:(A;;FA;;;BU)(A;;FA;;;AU)(A;;FA;;;WD)",
     {"Users", "Authenticated Users", "Everyone"}},
    // Adding a file (0x2) is enough to plant one; deleting a child (0x40) to swap exiftool.exe.
    {"add file only", "D:(A;;0x2;;;AU)", {"Authenticated Users"}},
    {"delete child only", "D:(A;;0x40;;;BU)", {"Users"}},
    {"change permissions only", "D:(A;;WD;;;BU)", {"Users"}},
    {"take ownership only", "D:(A;;WO;;;BU)", {"Users"}},
    {"delete the folder itself", "D:(A;;SD;;;AU)", {"Authenticated Users"}},
    // Writing into the files put in the folder, though not into the folder itself.
    {"inherit-only write to files", "D:(A;OIIO;FW;;;BU)", {"Users"}},
    {"inherit-only write to subfolders", "D:(A;CIIO;0x1301bf;;;BU)", {"Users"}},
    // Windows takes the entries in order: a right denied first stays denied.
    {"denied before it is allowed", "D:(D;OICI;FA;;;BU)(A;OICI;FA;;;BU)", {}},
    // Modify lacks deleting a child and changing permissions or owner, which full control adds.
    {"modify denied, full control allowed", "D:(D;OICI;0x1301bf;;;BU)(A;OICI;FA;;;BU)", {"Users"}},
    {"allowed before it is denied", "D:(A;OICI;FA;;;BU)(D;OICI;FW;;;BU)", {"Users"}},
    {"denied to Everyone, so to Users", "D:(D;OICI;0x1301bf;;;WD)(A;OICI;0x1301bf;;;BU)", {}},
    {"denied to Users, not to Everyone", "D:(D;OICI;FA;;;BU)(A;OICI;FA;;;WD)", {"Everyone"}},
    {"denied on the folder only, files still open",
     "D:(D;;FA;;;AU)(A;OICI;FA;;;AU)",
     {"Authenticated Users"}},
    {"other accounts are not these groups",
     "D:(A;OICI;FA;;;S-1-5-21-1-2-3-1001)(A;OICI;FA;;;CO)",
     {}},
    {"audit entries after the list", "D:(A;OICI;FR;;;WD)S:(AU;SAFA;FA;;;WD)", {}},
    {"no access control list asked for", "O:BAG:SY", {}},
};

TEST(FolderPermissionsTest, GroupsThatMayChangeAFolder) {
  for (const Case& c : kCases) {
    EXPECT_EQ(groups_that_may_change(c.sddl), c.groups) << c.what;
  }
}

}  // namespace
