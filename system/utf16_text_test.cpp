/*
 * Checks the UTF-16 conversion against exact UTF-8 bytes, first directly and then through
 * native_utf8 with wide path text. Both tests look at the text and at the `whole` flag, since a
 * "?" alone does not tell a replaced unit from a real question mark.
 */
#include "utf16_text.h"

#include <gtest/gtest.h>

#include "path_text.h"

namespace {

struct Conversion {
  const char* what;
  std::u16string utf16;
  std::string utf8;
  bool whole;
};

TEST(Utf8FromUtf16, ConvertsCharactersAndMarksLoneSurrogates) {
  const Conversion cases[] = {
      {"empty", u"", "", true},
      {"ASCII", u"A001C001.mov", "A001C001.mov", true},
      {"two and three bytes", u"\u00e9t\u00e9 \u6620\u50cf",
       "\xc3\xa9t\xc3\xa9 \xe6\x98\xa0\xe5\x83\x8f", true},
      {"a surrogate pair", u"clip\U0001F3AC.mov", "clip\xf0\x9f\x8e\xac.mov", true},
      {"the highest character", u"\U0010FFFF", "\xf4\x8f\xbf\xbf", true},
      {"a lone high surrogate", std::u16string{u'a', char16_t(0xD83C), u'.', u'm'}, "a?.m", false},
      {"a lone low surrogate", std::u16string{u'a', char16_t(0xDF2C), u'b'}, "a?b", false},
      {"a high surrogate at the end", std::u16string{u'a', char16_t(0xD800)}, "a?", false},
      {"two high surrogates, then a pair",
       std::u16string{char16_t(0xD83C), char16_t(0xD83C), char16_t(0xDFAC)}, "?\xf0\x9f\x8e\xac",
       false},
      {"surrogates the wrong way round", std::u16string{char16_t(0xDFAC), char16_t(0xD83C)}, "??",
       false},
  };
  for (const Conversion& c : cases) {
    const Utf8Text converted = utf8_from_utf16(c.utf16);
    EXPECT_EQ(converted.text, c.utf8) << c.what;
    EXPECT_EQ(converted.whole, c.whole) << c.what;
  }
}

// A Windows path is wide text; its conversion is the same function, whatever this system's own
// paths are.
TEST(NativeUtf8, WidePathTextHasAQuestionMarkForALoneSurrogate) {
  const std::wstring name{L'C', L':', L'\\', L'a', wchar_t(0xD83C), L'.', L'm', L'o', L'v'};
  const Utf8Text text = native_utf8(name);
  EXPECT_EQ(text.text, "C:\\a?.mov");
  EXPECT_FALSE(text.whole);
  // Characters beyond ASCII alone must not clear the flag.
  EXPECT_TRUE(native_utf8(std::wstring(L"C:\\\u00e9t\u00e9.mov")).whole);
}

}  // namespace
