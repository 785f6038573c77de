#include "name_list.h"

#include <gtest/gtest.h>

namespace {

TEST(NameList, GivesUpToFiveNamesThenTheFirstThreeAndACount) {
  struct Case {
    std::vector<std::string> first;
    std::size_t count;
    std::string line;
  } cases[] = {
      {{"a"}, 1, "a"},
      {{"a", "b"}, 2, "a and b"},
      {{"a", "b", "c", "d", "e"}, 5, "a, b, c, d and e"},
      {{"a", "b", "c", "d", "e", "f"}, 6, "a, b, c and 3 more"},
      // A line about many files is made of the first five names and the count.
      {{"a", "b", "c", "d", "e"}, 100000, "a, b, c and 99997 more"},
  };
  for (const Case& c : cases) EXPECT_EQ(name_list(c.first, c.count), c.line);
}

}  // namespace
