#include "test_pause.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

// The test builds' seams find their variable among those set by the fingerprint alone, and read
// a whole number or nothing.
TEST(TestSeams, ReadTheNumberOfTheirOwnVariableOnly) {
  const struct {
    const char* set;  // the variable set beside others of the kind
    const char* value;
    std::optional<long long> number;
  } cases[] = {
      {"KESTRUNE_TEST_ONLY_SEAM_TEST", "1500", 1500},
      {"KESTRUNE_TEST_ONLY_SEAM_TEST", "-3", -3},
      {"KESTRUNE_TEST_ONLY_SEAM_TEST", "", std::nullopt},
      {"KESTRUNE_TEST_ONLY_SEAM_TEST", "12x", std::nullopt},
      {"KESTRUNE_TEST_ONLY_SEAM_TEST", "99999999999999999999", std::nullopt},
      // Names that are not the seam's: one letter more, one less, another case.
      {"KESTRUNE_TEST_ONLY_SEAM_TESTS", "1", std::nullopt},
      {"KESTRUNE_TEST_ONLY_SEAM_TES", "1", std::nullopt},
      {"kestrune_test_only_seam_test", "1", std::nullopt},
  };
  setenv("KESTRUNE_TEST_ONLY_SEAM_OTHER", "7", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.set) + "=" + c.value);
    setenv(c.set, c.value, 1);
    EXPECT_EQ(test_only_number("KESTRUNE_TEST_ONLY_SEAM_TEST"), c.number);
    unsetenv(c.set);
  }
  EXPECT_EQ(test_only_number("KESTRUNE_TEST_ONLY_SEAM_TEST"), std::nullopt);
  EXPECT_EQ(test_only_number("KESTRUNE_TEST_ONLY_SEAM_OTHER"), 7);
  unsetenv("KESTRUNE_TEST_ONLY_SEAM_OTHER");
}

// A failure comes at the one call that the variable names, counted from 1, and at no other.
TEST(TestSeams, FailTheCallThatTheirVariableNames) {
  setenv("KESTRUNE_TEST_ONLY_SEAM_FAILURE", "3", 1);
  std::vector<bool> failed;
  for (int call = 1; call <= 5; ++call)
    failed.push_back(test_only_failure("KESTRUNE_TEST_ONLY_SEAM_FAILURE"));
  unsetenv("KESTRUNE_TEST_ONLY_SEAM_FAILURE");
  EXPECT_EQ(failed, (std::vector<bool>{false, false, true, false, false}));
  EXPECT_FALSE(test_only_failure("KESTRUNE_TEST_ONLY_SEAM_FAILURE"));
}

}  // namespace
