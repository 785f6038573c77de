#include "name_list.h"

#include <gtest/gtest.h>

namespace {

TEST(NameList, GivesUpToFiveNamesThenTheFirstThreeAndACount) {
  struct Case {
    std::vector<std::string> names;
    std::string line;
  } cases[] = {
      {{"a"}, "a"},
      {{"a", "b"}, "a and b"},
      {{"a", "b", "c", "d", "e"}, "a, b, c, d and e"},
      {{"a", "b", "c", "d", "e", "f"}, "a, b, c and 3 more"},
  };
  for (const Case& c : cases) EXPECT_EQ(name_list(c.names), c.line);
}

}  // namespace
