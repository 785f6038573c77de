#include "answers.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(MenuRate, TakesOneLetterInEitherCase) {
  struct Case {
    std::string_view answer;
    const char* rate;  // nullptr: a new pass
  } cases[] = {
      {"A", "23.98"},  {"a", "23.98"},     {"b", "24"},     {"C", "25"},     {"d", "29.97"},
      {"e", "30"},     {"F", "50"},        {"g", "59.94"},  {"H", "60"},     {"h", "60"},
      {"ab", nullptr}, {"1", nullptr},     {" a", nullptr}, {"a ", nullptr}, {"", nullptr},
      {"i", nullptr},  {"23.98", nullptr}, {"@", nullptr},
  };
  for (const Case& c : cases) {
    // A rate that is missing against expectation is compared as "none", so the case fails with its
    // answer shown instead of reading through a null pointer.
    const FrameRate* rate = menu_rate(c.answer);
    if (c.rate == nullptr)
      EXPECT_EQ(rate, nullptr) << '"' << c.answer << '"';
    else
      EXPECT_EQ(rate ? rate->text : "none", c.rate) << '"' << c.answer << '"';
  }
}

// The word a POSIX shell reads, as GNOME Terminal, Konsole and macOS Terminal quote a dropped
// path.
TEST(ShellWord, ReadsQuotesAndBackslashesAsAShellDoes) {
  struct Case {
    std::string_view text;
    std::optional<std::string> word;
  } cases[] = {
      {"/media/clips", "/media/clips"},
      {"'/media/Day 1'", "/media/Day 1"},
      {"'/media/Director'\\''s cut'", "/media/Director's cut"},  // GNOME, Konsole
      {"/media/Director\\'s\\ cut", "/media/Director's cut"},    // macOS Terminal
      {"\"/media/Day 1\"", "/media/Day 1"},
      {"\"a \\\"b\\\" \\$c \\\\ \\d\"",
       "a \"b\" $c \\ \\d"},           // in "", a backslash escapes only $ ` " and itself
      {"'a\\b'", "a\\b"},              // in '', nothing is escaped
      {"'a'\"b c\"d\\ e", "ab cd e"},  // all three run together
      {"''", ""},
      {"'it", std::nullopt},  // never closed
      {"\"it", std::nullopt},
      {"a\\", std::nullopt},  // the shell would read on
      {"a b", std::nullopt},  // two words
      {"'a' 'b'", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(shell_word(c.text), c.word) << c.text;
}

class FolderAnswer : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("kestrune_answers_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Day 1 clips");
    fs::create_directories(root_ / "it's");
    fs::create_directories(root_ / "plain");
    fs::create_directories(root_ / "Director's cut");
    std::ofstream(root_ / "file.mov") << "x";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(FolderAnswer, TakesDroppedPathsAsTerminalsWriteThem) {
  std::string spaced = (root_ / "Day 1 clips").string();
  std::string escaped = root_.string() + "/Day\\ 1\\ clips";
  struct Case {
    std::string answer;
    bool shell_quoting;
    std::optional<fs::path> folder;
  } cases[] = {
      {spaced, true, root_ / "Day 1 clips"},
      {"\"" + spaced + "\"", false, root_ / "Day 1 clips"},  // a Windows console's drop
      {"'" + spaced + "' ", true, root_ / "Day 1 clips"},    // a Linux terminal's
      {escaped + " ", true, root_ / "Day 1 clips"},          // macOS Terminal's
      {escaped, false, std::nullopt},                        // no escapes on Windows
      {"  " + (root_ / "plain").string() + "\t", false, root_ / "plain"},
      {(root_ / "it's").string(), true, root_ / "it's"},
      {"'" + root_.string() + "/Director'\\''s cut' ", true, root_ / "Director's cut"},
      {"'" + root_.string() + "/Director'\\''s cut'", false, std::nullopt},  // Windows' forms
      {"  " + spaced + " ", true, root_ / "Day 1 clips"},  // typed, with spaces around
      {"\"" + spaced + "'", true, std::nullopt},           // quotes that do not match
      {(root_ / "file.mov").string(), true, std::nullopt},
      {(root_ / "missing").string(), true, std::nullopt},
      {" ", true, std::nullopt},
      {"\"\"", true, std::nullopt},
      {spaced + std::string(1, '\0') + "x", true, std::nullopt},  // not the folder before the NUL
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(folder_from_answer(c.answer, c.shell_quoting), c.folder);
  }
}

}  // namespace
