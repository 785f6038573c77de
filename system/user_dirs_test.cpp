/*
 * Checks how desktop_from_user_dirs picks the Desktop folder out of the text of a user-dirs file.
 * Every row of one table becomes a test of its own: its text is parsed with "/home/ute" as the
 * home folder, and the result is compared with the path the row expects, or with nothing. The
 * parser takes text, so no file is written and the rows share no state.
 */
#include "user_dirs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct UserDirsCase {
  std::string name;
  std::string text;
  std::optional<std::string> desktop;  // nothing: the file names no Desktop
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// UserDirsCase. A failure then shows the row's name.
void PrintTo(const UserDirsCase& c, std::ostream* out) {
  *out << c.name;
}

class DesktopFromUserDirs : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P(DesktopFromUserDirs, ReadsTheFileAsTheDesktopsDo) {
  const UserDirsCase& c = GetParam();
  std::optional<std::filesystem::path> desktop = desktop_from_user_dirs(c.text, "/home/ute");
  // Paths compare element by element, so "/home/ute/" would not equal "/home/ute"; the row
  // HomeWithASlash relies on that. In the other branch `*desktop` is evaluated only when the check
  // fails, which is when there is a value to show.
  if (c.desktop)
    EXPECT_EQ(desktop, std::filesystem::path(*c.desktop));
  else
    EXPECT_EQ(desktop, std::nullopt) << *desktop;
}

// What xdg-user-dirs-update writes for a German session.
const std::string kWritten =
    "# This file is written by xdg-user-dirs-update\n"
    "# If you want to change or add directories, just edit the line you're\n"
    "# interested in. All local changes will be retained on the next run.\n"
    "# Format is XDG_xxx_DIR=\"$HOME/yyy\", where yyy is a shell-escaped\n"
    "# homedir-relative path, or XDG_xxx_DIR=\"/yyy\", where /yyy is an\n"
    "# absolute path. No other format is supported.\n"
    "# \n"
    "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
    "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
    "XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n"
    "XDG_PUBLICSHARE_DIR=\"$HOME/Öffentlich\"\n"
    "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";

// The rows copy kWritten, so it must be defined above them. In CrLfLineEnds the "\r" comes after
// the closing quote, where the parser has already stopped. A text with a NUL needs its length
// given, or the string would end there: 17 characters up to the opening quote, 6 of "/srv/a", the
// NUL, "b", the quote and the line end make 27.
const UserDirsCase kCases[] = {
    {"AsXdgUserDirsWritesIt", kWritten, "/home/ute/Schreibtisch"},
    {"AbsolutePath", "XDG_DESKTOP_DIR=\"/mnt/grade/desk\"\n", "/mnt/grade/desk"},
    {"HomeAlone", "XDG_DESKTOP_DIR=\"$HOME\"\n", "/home/ute"},
    {"HomeWithASlash", "XDG_DESKTOP_DIR=\"$HOME/\"\n", "/home/ute"},
    {"SpacesAndNonAsciiKept", "XDG_DESKTOP_DIR=\"$HOME/Área de Trabalho \"\n",
     "/home/ute/Área de Trabalho "},
    {"EscapesUndone", "XDG_DESKTOP_DIR=\"$HOME/say \\\"hi\\\" \\\\ \\$HOME\"\n",
     "/home/ute/say \"hi\" \\ $HOME"},
    {"BlanksAroundTheEqualsSign", "  XDG_DESKTOP_DIR = \"$HOME/Desk\"\n", "/home/ute/Desk"},
    {"CrLfLineEnds", "XDG_DOWNLOAD_DIR=\"$HOME/dl\"\r\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\r\n",
     "/home/ute/Desk"},
    {"NoLastLineEnd", "XDG_DESKTOP_DIR=\"/srv/desk\"", "/srv/desk"},
    {"TheLastLineWins", "XDG_DESKTOP_DIR=\"$HOME/one\"\nXDG_DESKTOP_DIR=\"$HOME/two\"\n",
     "/home/ute/two"},
    {"ABadLineDoesNotUndoAGoodOne", "XDG_DESKTOP_DIR=\"$HOME/one\"\nXDG_DESKTOP_DIR=two\n",
     "/home/ute/one"},
    {"Empty", "", std::nullopt},
    {"MissingKey", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", std::nullopt},
    {"CommentedOut", "# XDG_DESKTOP_DIR=\"$HOME/Desk\"\n", std::nullopt},
    {"LongerKey", "XDG_DESKTOP_DIRS=\"$HOME/Desk\"\n", std::nullopt},
    {"Unquoted", "XDG_DESKTOP_DIR=$HOME/Desk\n", std::nullopt},
    {"SingleQuoted", "XDG_DESKTOP_DIR='$HOME/Desk'\n", std::nullopt},
    {"NoClosingQuote", "XDG_DESKTOP_DIR=\"$HOME/Desk\n", std::nullopt},
    {"RelativePath", "XDG_DESKTOP_DIR=\"Desk\"\n", std::nullopt},
    {"OtherVariable", "XDG_DESKTOP_DIR=\"$HOMEDIR/Desk\"\n", std::nullopt},
    {"TildeIsNoHome", "XDG_DESKTOP_DIR=\"~/Desk\"\n", std::nullopt},
    {"NoEqualsSign", "XDG_DESKTOP_DIR \"$HOME/Desk\"\n", std::nullopt},
    {"ANulInThePath", std::string("XDG_DESKTOP_DIR=\"/srv/a\0b\"\n", 27), std::nullopt},
    {"Binary",
     std::string("\x7f"
                 "ELF\0\0\x01\xff\n\"\"",
                 12),
     std::nullopt},
};

// The row's name ends the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Forms, DesktopFromUserDirs, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
