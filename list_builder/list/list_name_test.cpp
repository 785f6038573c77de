#include "list_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ListNameText, ControlCharactersBecomeOneQuestionMarkEach) {
  struct Case {
    std::string name, bytes;
    bool whole;
  } cases[] = {
      {"A001_C001.mov", "A001_C001.mov", true},
      {"caf\xc3\xa9 \xe6\x97\xa5.mov", "caf\xc3\xa9 \xe6\x97\xa5.mov", true},
      {"a\nb\rc\td", "a?b?c?d", false},
      {std::string("nul\0x", 5), "nul?x", false},
      {"del\x7f", "del?", false},
      // C1 controls in UTF-8, NEL among them; a no-break space (0xC2 0xA0) is no control.
      {"next\xc2\x85line", "next?line", false},
      {"a\xc2\x80\xc2\x9f"
       "b",
       "a??b", false},
      {"no\xc2\xa0"
       "break",
       "no\xc2\xa0"
       "break",
       true},
      {"lone\xc2", "lone\xc2", true},
      // A lone byte 0x9B (CSI) in a name that is no UTF-8, beside a lone Latin-1 letter.
      {"raw\x9b"
       "2J caf\xe9",
       "raw?2J caf\xe9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListText text = list_name_text(c.name);
    EXPECT_EQ(text.bytes, c.bytes);
    EXPECT_EQ(text.whole, c.whole);
  }
}

}  // namespace
