#include "display_width.h"

#include <gtest/gtest.h>

namespace {

struct Fit {
  const char* what;
  std::string text;
  std::size_t columns;
  std::string shown;
};

TEST(FitColumns, CutsAtTheLastWholeCharacterThatFits) {
  const Fit cases[] = {
      {"short enough", "A001.mov", 20, "A001.mov"},
      {"exactly the width", "A001.mov", 8, "A001.mov"},
      {"ASCII cut", "Reading clip 1 of 3: A001.mov", 12, "Reading clip"},
      {"no columns", "A001.mov", 0, ""},
      // Each of these characters takes two bytes and one column.
      {"accents count one each", "\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9"},
      // Each CJK character takes three bytes and two columns: three columns hold one.
      {"wide characters count two", "\xe6\x98\xa0\xe5\x83\x8f", 3, "\xe6\x98\xa0"},
      {"wide characters fill the width", "\xe6\x98\xa0\xe5\x83\x8f", 4, "\xe6\x98\xa0\xe5\x83\x8f"},
      {"fullwidth letters", "\xef\xbc\xa1\xef\xbc\xa2", 3, "\xef\xbc\xa1"},
      {"hangul", "a\xea\xb0\x80", 2, "a"},
      {"an emoji outside the BMP",
       "\xf0\x9f\x8e\xac"
       "x",
       2, "\xf0\x9f\x8e\xac"},
      {"an emoji not split", "x\xf0\x9f\x8e\xac", 2, "x"},
      // "e" and a combining acute accent: one column, kept together.
      {"a combining mark stays with its letter",
       "e\xcc\x81"
       "f",
       1, "e\xcc\x81"},
      // Bytes that are no UTF-8, as POSIX names may hold, take a column each.
      {"invalid bytes",
       "\xff\xfe"
       "abc",
       3,
       "\xff\xfe"
       "a"},
      {"a cut-off sequence at the end", "ab\xe6\x98", 3, "ab\xe6"},
      {"an encoded surrogate", "\xed\xa0\x80", 2, "\xed\xa0"},
  };
  for (const Fit& c : cases) EXPECT_EQ(fit_columns(c.text, c.columns), c.shown) << c.what;
}

}  // namespace
