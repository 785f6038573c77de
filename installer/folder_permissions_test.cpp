#include "folder_permissions.h"

#include <gtest/gtest.h>

#include "trust_cases.h"

namespace {

constexpr const char* kOtherUser = "S-1-5-21-1-2-3-1005";

TEST(FolderPermissionsTest, TheSetupsFolderIsOpenToNobodyButThoseTrusted) {
  // Made as an administrator: Administrators own it and no user has an entry of their own, so
  // that no user of the PC, the one who ran the setup or another, is warned about it.
  const std::string shared = protected_folder_sddl(std::nullopt);
  EXPECT_EQ(shared, "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)");
  for (const char* user : {kRunningUser, kOtherUser}) {
    Untrusted found;
    find_untrusted(shared, user, false, found);
    EXPECT_TRUE(found.empty()) << user;
  }
  // Made as a user who is no administrator: that user may change it, which others are told.
  const std::string own = "O:" + std::string(kRunningUser) + protected_folder_sddl(kRunningUser);
  EXPECT_EQ(protected_folder_sddl(kRunningUser),
            "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;S-1-5-21-1-2-3-1001)"
            "(A;OICI;0x1200a9;;;BU)");
  Untrusted mine;
  find_untrusted(own, kRunningUser, false, mine);
  EXPECT_TRUE(mine.empty());
  Untrusted theirs;
  find_untrusted(own, kOtherUser, false, theirs);
  EXPECT_EQ(theirs.changers, std::vector<std::string>{kRunningUser});
  EXPECT_EQ(theirs.owners, std::vector<std::string>{kRunningUser});
}

// Each line is one icacls call that Command Prompt and PowerShell both run as it is: no "&&"
// (a syntax error in Windows PowerShell 5.1), and the parentheses and stars, which PowerShell
// reads as its own, only inside double quotes.
TEST(FolderPermissionsTest, TheRemedyPastesIntoEitherShell) {
  const std::vector<std::string> removing = lock_down_lines(
      "C:\\exiftool", Untrusted{{"S-1-1-0", "S-1-5-32-545", kOtherUser}, {kOtherUser}, {}});
  EXPECT_EQ(removing, (std::vector<std::string>{
                          R"(icacls "C:\exiftool" /setowner "*S-1-5-32-544" /T /C /Q)",
                          R"(icacls "C:\exiftool" /inheritance:r /grant:r "*S-1-5-18:(OI)(CI)F" )"
                          R"("*S-1-5-32-544:(OI)(CI)F" "*S-1-5-32-545:(OI)(CI)RX")",
                          R"(icacls "C:\exiftool" /remove:g "*S-1-1-0" "*S-1-5-21-1-2-3-1005")",
                          R"(icacls "C:\exiftool\*" /reset /T /C /Q)",
                      }));
  // Nobody to take away: no line for it. Users keep reading and running it.
  const std::vector<std::string> owned_only =
      lock_down_lines("C:\\exiftool\\", Untrusted{{"S-1-5-32-545"}, {kOtherUser}, {}});
  EXPECT_EQ(owned_only.size(), 3u);
  EXPECT_EQ(owned_only.front(), R"(icacls "C:\exiftool" /setowner "*S-1-5-32-544" /T /C /Q)");
  EXPECT_EQ(owned_only.back(), R"(icacls "C:\exiftool\*" /reset /T /C /Q)");
  for (const std::vector<std::string>* lines : {&removing, &owned_only}) {
    for (const std::string& line : *lines) {
      EXPECT_TRUE(line.starts_with("icacls ")) << line;
      EXPECT_EQ(line.find("&&"), std::string::npos) << line;
      bool quoted = false;
      for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (!quoted) {
          EXPECT_EQ(std::string_view("()*&;|<>").find(c), std::string::npos) << line;
        }
      }
      EXPECT_FALSE(quoted) << line;
    }
  }
}

}  // namespace
