#include "folder_trust.h"

#include <gtest/gtest.h>

#include "trust_cases.h"

namespace {

constexpr const char* kOtherUser = "S-1-5-21-1-2-3-1005";

TEST(FolderTrust, FindsWhoElseMayChangeOrOwnsIt) {
  for (const TrustCase& c : kTrustCases) {
    Untrusted found;
    find_untrusted(c.sddl, c.user, c.explicit_only, found);
    EXPECT_EQ(found.changers, c.changers) << c.what;
    EXPECT_EQ(found.owners, c.owners) << c.what;
    EXPECT_EQ(found.unreadable, c.unreadable) << c.what;
  }
}

TEST(FolderTrust, NamesEachOnceAcrossTheFolderAndItsFiles) {
  Untrusted found;
  find_untrusted("O:S-1-5-21-9-9-9-1D:(A;OICI;FA;;;IU)", kRunningUser, false, found);
  find_untrusted("O:S-1-5-21-9-9-9-1D:(A;;FA;;;IU)(A;;FA;;;BU)", kRunningUser, true, found);
  EXPECT_EQ(listed_in_words(found.changers), "INTERACTIVE and Users");
  EXPECT_EQ(listed_in_words(found.owners), "S-1-5-21-9-9-9-1");
}

TEST(FolderTrust, NamesWhatItCannotRead) {
  Untrusted found;
  find_untrusted("O:BAD:(A;OICI;FA;;;SY)(A;OICI;KW;;;WD)(A;;QQ;;;IU)", kRunningUser, false, found);
  const AccountName names = [](std::string_view sid) -> std::optional<std::string> {
    if (sid == "S-1-1-0") return "Jeder";
    return std::nullopt;
  };
  EXPECT_EQ(who_may_change(found, "C:\\exiftool", names),
            "Jeder (S-1-1-0) may change C:\\exiftool or what is in it, and Kestrune cannot read "
            "the permission entry (A;;QQ;;;IU) of it or a file in it, which may let anyone change "
            "it");
}

TEST(FolderTrust, NamesAccountsByTheNamesTheSystemGives) {
  const AccountName names = [](std::string_view sid) -> std::optional<std::string> {
    if (sid == "S-1-5-32-545") return "Benutzer";
    if (sid == kOtherUser) return "PC\\anna";
    return std::nullopt;
  };
  const std::vector<std::string> sids = {"S-1-5-32-545", "S-1-5-4", kOtherUser};
  EXPECT_EQ(listed_in_words(sids), "Users, INTERACTIVE and S-1-5-21-1-2-3-1005");
  EXPECT_EQ(listed_in_words(sids, names),
            "Benutzer (S-1-5-32-545), INTERACTIVE and PC\\anna (S-1-5-21-1-2-3-1005)");
}

TEST(FolderTrust, SaysWhoMayChangeItInOneSentence) {
  struct Case {
    Untrusted found;
    std::string words;
  };
  const Case cases[] = {
      {{{"S-1-1-0"}, {}, {}}, "Everyone may change C:\\exiftool or what is in it"},
      {{{}, {kOtherUser, "S-1-5-32-546"}, {}},
       "S-1-5-21-1-2-3-1005 and Guests own C:\\exiftool or a file in it"},
      {{{}, {}, {"(A;;ZZ;;;WD)"}},
       "Kestrune cannot read the permission entry (A;;ZZ;;;WD) of C:\\exiftool or a file in it, "
       "which may let anyone change it"},
      {{{"S-1-5-11"}, {kOtherUser}, {"(A;;ZZ;;;WD)", "(Q;;FA;;;BU)"}},
       "Authenticated Users may change C:\\exiftool or what is in it, S-1-5-21-1-2-3-1005 owns "
       "it or a file in it, and Kestrune cannot read the permission entries (A;;ZZ;;;WD) "
       "(Q;;FA;;;BU) of it or a file in it, which may let anyone change it"},
  };
  for (const Case& c : cases) EXPECT_EQ(who_may_change(c.found, "C:\\exiftool"), c.words);
}

}  // namespace
