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
  find_untrusted("O:S-1-5-21-9-9-9-1D:(A;;FA;;;IU)(A;;FA;;;BU)", kRunningUser, true, found);
  EXPECT_EQ(listed_in_words(found.changers), "INTERACTIVE and Users");
  EXPECT_EQ(listed_in_words(found.owners), "S-1-5-21-9-9-9-1");
}

}  // namespace
