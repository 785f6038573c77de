#include "folder_permissions.h"

#include <gtest/gtest.h>

#include "folder_trust.h"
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
    find_untrusted(shared, user, found);
    EXPECT_TRUE(found.empty()) << user;
  }
  // Made as a user who is no administrator: that user may change it, which others are told.
  const std::string own = "O:" + std::string(kRunningUser) + protected_folder_sddl(kRunningUser);
  EXPECT_EQ(protected_folder_sddl(kRunningUser),
            "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;S-1-5-21-1-2-3-1001)"
            "(A;OICI;0x1200a9;;;BU)");
  Untrusted mine;
  find_untrusted(own, kRunningUser, mine);
  EXPECT_TRUE(mine.empty());
  Untrusted theirs;
  find_untrusted(own, kOtherUser, theirs);
  EXPECT_EQ(theirs.changers, std::vector<std::string>{kRunningUser});
  EXPECT_EQ(theirs.owners, std::vector<std::string>{kRunningUser});
}

// Each line is one icacls call that Command Prompt and PowerShell both run as it is: no "&&"
// (a syntax error in Windows PowerShell 5.1), and the parentheses and stars, which PowerShell
// reads as its own, only inside double quotes. The folder's own entries are reset, whatever
// their kind, before the three that stay are granted: an entry the rule cannot read or judge
// (a conditional one for Everyone) goes too.
TEST(FolderPermissionsTest, TheRemedyPastesIntoEitherShell) {
  const std::vector<std::string> lines = lock_down_lines("C:\\exiftool");
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"(icacls "C:\exiftool" /setowner "*S-1-5-32-544" /T /C /Q)",
                       R"(icacls "C:\exiftool" /reset /C /Q)",
                       R"(icacls "C:\exiftool" /inheritance:r /grant:r "*S-1-5-18:(OI)(CI)F" )"
                       R"("*S-1-5-32-544:(OI)(CI)F" "*S-1-5-32-545:(OI)(CI)RX")",
                       R"(icacls "C:\exiftool\*" /reset /T /C /Q)",
                   }));
  // A backslash before a closing quote would escape it.
  const std::vector<std::string> slashed = lock_down_lines("C:\\exiftool\\");
  EXPECT_EQ(slashed, lines);
  for (const std::vector<std::string>* each : {&lines, &slashed}) {
    for (const std::string& line : *each) {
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

// After the lines the folder holds the grants of the last but one and nothing else, owned by
// Administrators: in SDDL, what the trust rule trusts for every user.
TEST(FolderPermissionsTest, TheRemedyLeavesOnlyWhatTheRuleTrusts) {
  const std::string grants = lock_down_lines("C:\\exiftool")[2];
  std::string sddl = "O:BAD:P";
  for (std::size_t at = 0; (at = grants.find("\"*", at)) != std::string::npos;) {
    const std::size_t colon = grants.find(':', at);
    const std::size_t end = grants.find('"', colon);
    const std::string sid = grants.substr(at + 2, colon - at - 2);
    const std::string rights = grants.substr(colon + 1, end - colon - 1);
    ASSERT_TRUE(rights == "(OI)(CI)F" || rights == "(OI)(CI)RX") << rights;
    sddl +=
        "(A;OICI;" + std::string(rights.ends_with("RX") ? "0x1200a9" : "FA") + ";;;" + sid + ")";
    at = end;
  }
  EXPECT_EQ(sddl,
            "O:BAD:P(A;OICI;FA;;;S-1-5-18)(A;OICI;FA;;;S-1-5-32-544)"
            "(A;OICI;0x1200a9;;;S-1-5-32-545)");
  for (const char* user : {kRunningUser, kOtherUser}) {
    Untrusted found;
    find_untrusted(sddl, user, found);
    EXPECT_TRUE(found.empty()) << user;
  }
}

}  // namespace
