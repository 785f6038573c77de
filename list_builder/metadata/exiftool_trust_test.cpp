/*
 * Checks the search for accounts that may change or own a folder or file, on security descriptors
 * written as text. Each search adds to one Untrusted, whose lists are then compared as the words a
 * user would read.
 */
#include "exiftool_trust.h"

#include <gtest/gtest.h>

#include "trust_cases.h"

namespace {

TEST(ExifToolTrust, FindsWhoElseMayChangeOrOwnsIt) {
  expect_trust_cases<Untrusted>(find_untrusted);
}

TEST(ExifToolTrust, NamesEachOnceAcrossTheFolderAndItsFiles) {
  Untrusted found;
  find_untrusted("O:S-1-5-21-9-9-9-1D:(A;OICI;FA;;;IU)", kRunningUser, false, found);
  // The second search adds to the first one's findings: INTERACTIVE and the owner occur in both
  // descriptors but are listed once.
  find_untrusted("O:S-1-5-21-9-9-9-1D:(A;;FA;;;IU)(A;;FA;;;BU)", kRunningUser, true, found);
  EXPECT_EQ(listed_in_words(found.changers), "INTERACTIVE and Users");
  EXPECT_EQ(listed_in_words(found.owners), "S-1-5-21-9-9-9-1");
}

TEST(ExifToolTrust, NamesWhatItCannotRead) {
  Untrusted found;
  find_untrusted("O:BAD:(A;OICI;FA;;;SY)(A;OICI;KW;;;WD)(A;;QQ;;;IU)", kRunningUser, false, found);
  // Knows only the SID that WD stands for, so the name comes first with its SID after it.
  const AccountName names = [](std::string_view sid) -> std::optional<std::string> {
    if (sid == "S-1-1-0") return "Jeder";
    return std::nullopt;
  };
  EXPECT_EQ(who_may_change(found, "C:\\exiftool", names),
            "Jeder (S-1-1-0) may change C:\\exiftool or what is in it, and Kestrune cannot read "
            "the permission entry (A;;QQ;;;IU) of it or a file in it, which may let anyone change "
            "it");
}

}  // namespace
