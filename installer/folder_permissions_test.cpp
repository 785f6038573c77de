#include "folder_permissions.h"

#include <gtest/gtest.h>

#include "trust_cases.h"

namespace {

TEST(FolderPermissionsTest, TheSetupsFolderIsOpenToNobodyButThoseTrusted) {
  const std::string sddl = protected_folder_sddl(kRunningUser);
  EXPECT_EQ(sddl,
            "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;S-1-5-21-1-2-3-1001)"
            "(A;OICI;0x1200a9;;;BU)");
  Untrusted found;
  find_untrusted(sddl, kRunningUser, false, found);
  EXPECT_TRUE(found.empty());
}

TEST(FolderPermissionsTest, FindsWhoElseMayChangeOrOwnsIt) {
  expect_trust_cases<Untrusted>(find_untrusted);
}

TEST(FolderPermissionsTest, NamesWellKnownGroupsInWords) {
  EXPECT_EQ(listed_in_words({"S-1-5-32-545", "S-1-5-4", "S-1-5-21-1-2-3-1005"}),
            "Users, INTERACTIVE and S-1-5-21-1-2-3-1005");
}

}  // namespace
