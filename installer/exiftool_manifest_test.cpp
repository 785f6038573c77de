/*
 * Feeds manifest texts built in memory to parse_manifest, so neither test reads a file. Both share
 * one digest, one header line and one exiftool.exe line. The first test takes a valid text apart
 * field by field; the second runs a table of texts, each with the complete error message it should
 * give, so a change to the parser's wording or to the order of its checks shows up here too.
 */
#include "exiftool_manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The parser checks only a digest's form and compares it with no file, so one value can stand
// beside different paths.
const std::string kSum = "329172a5558d8b75b535d5120d01ed5ce8aaa865b5d5de9ce1b81f3b09cdec5e";
const std::string kHeader = std::string(kManifestHeader) + "\n";
// kSum has to be defined above this: constants like these are initialised in the order they are
// written.
const std::string kExe = kSum + " 58368 exiftool.exe\n";

TEST(ExifToolManifest, ReadsEachFilesDigestSizeAndPath) {
  // One line ends in CR LF and the last has no line end at all; the parser takes both. COM10
  // passes because only a base name of four bytes can count as a port.
  const std::string text = kHeader + kExe + kSum +
                           " 464899 exiftool_files/lib/Image/ExifTool/QuickTime.pm\r\n" + kSum +
                           " 0 exiftool_files/Caf\xC3\xA9 d\xE2\x82\xAC.txt\n" + kSum +
                           // No port: Windows takes only the superscripts one to three for one.
                           " 0 exiftool_files/COM\xE2\x81\xB4\n" + kSum + " 0 exiftool_files/COM10";
  const auto entries = parse_manifest(text);
  // ASSERT stops the test here, as the lines below read a value that a failed parse does not hold.
  ASSERT_TRUE(entries) << entries.error();
  // The header line gives no entry, so six lines make five entries.
  ASSERT_EQ(entries->size(), 5u);
  EXPECT_EQ((*entries)[0].path, "exiftool.exe");
  EXPECT_EQ((*entries)[0].size, 58368u);
  EXPECT_EQ((*entries)[0].sha256, kSum);
  // An exact match also shows that the CR before the line feed did not stay in the path.
  EXPECT_EQ((*entries)[1].path, "exiftool_files/lib/Image/ExifTool/QuickTime.pm");
  EXPECT_EQ((*entries)[1].size, 464899u);
  EXPECT_EQ((*entries)[2].path, "exiftool_files/Caf\xC3\xA9 d\xE2\x82\xAC.txt");
  EXPECT_EQ((*entries)[2].size, 0u);
  EXPECT_EQ((*entries)[3].path, "exiftool_files/COM\xE2\x81\xB4");
  EXPECT_EQ((*entries)[4].path, "exiftool_files/COM10");
}

// Whatever a manifest cannot mean is refused, with the line that shows it.
TEST(ExifToolManifest, RefusesWhatIsNoManifest) {
  // Takes a std::string so that a path with a NUL inside arrives whole; a plain literal would end
  // at the NUL.
  const auto line = [](const std::string& path) { return kSum + " 10 " + path + "\n"; };
  struct Case {
    std::string text;
    // Messages from the checks that follow the last line, and from the length check before the
    // first, carry no line number.
    std::string error;
  };
  const Case cases[] = {
      {"", "line 1: it is not a manifest's first"},
      {"Kestrune ExifTool package manifest 2\n" + kExe, "line 1: it is not a manifest's first"},
      {kHeader, "it does not name exiftool.exe"},
      {kHeader + line("exiftool_files/perl.exe"), "it does not name exiftool.exe"},
      {kHeader + kExe + "\n",
       "line 3: it does not start with a SHA-256 in 64 lower-case hex digits"},
      {kHeader + kExe + "\n" + line("exiftool_files/a"),
       "line 3: it does not start with a SHA-256 in 64 lower-case hex digits"},
      {kHeader + "329172A5558D8B75B535D5120D01ED5CE8AAA865B5D5DE9CE1B81F3B09CDEC5E 1 exiftool.exe",
       "line 2: it does not start with a SHA-256 in 64 lower-case hex digits"},
      {kHeader + kSum.substr(1) + " 1 exiftool.exe",
       "line 2: it does not start with a SHA-256 in 64 lower-case hex digits"},
      {kHeader + kSum + "  1 exiftool.exe", "line 2: its size is not a number of bytes"},
      {kHeader + kSum + " -1 exiftool.exe", "line 2: its size is not a number of bytes"},
      {kHeader + kSum + " 1000000000000000 exiftool.exe",
       "line 2: its size is not a number of bytes"},
      {kHeader + kSum + " 12", "line 2: its size is not a number of bytes"},
      {kHeader + kSum + " 12 ",
       "line 2: its path holds a path outside exiftool.exe and exiftool_files"},
      {kHeader + kExe + kExe, "line 3: it names a file that an earlier line names"},
      {kHeader + kExe + line("exiftool_files/A.pm") + line("exiftool_files/a.pm"),
       "line 4: it names a file that an earlier line names"},
      {kHeader + kExe + line("exiftool_files/lib") + line("exiftool_files/lib/a.pm"),
       "it names a file inside another file"},
      {kHeader + kExe + line("README.txt"),
       "line 3: its path holds a path outside exiftool.exe and exiftool_files"},
      {kHeader + kExe + line("exiftool_files"),
       "line 3: its path holds a path outside exiftool.exe and exiftool_files"},
      {kHeader + kExe + line("/exiftool_files/a"),
       "line 3: its path holds a path outside exiftool.exe and exiftool_files"},
      {kHeader + kExe + line("exiftool_files/../../Windows/a.dll"),
       "line 3: its path holds the name .."},
      {kHeader + kExe + line("exiftool_files/./a"), "line 3: its path holds the name ."},
      {kHeader + kExe + line("exiftool_files//a"), "line 3: its path holds an empty name"},
      {kHeader + kExe + line("exiftool_files/a/"), "line 3: its path holds an empty name"},
      {kHeader + kExe + line("exiftool_files/a."),
       "line 3: its path holds a name that ends in a space or a dot"},
      {kHeader + kExe + line("exiftool_files/a "),
       "line 3: its path holds a name that ends in a space or a dot"},
      {kHeader + kExe + line("exiftool_files/nul.txt"),
       "line 3: its path holds the device name nul.txt"},
      {kHeader + kExe + line("exiftool_files/Com7"), "line 3: its path holds the device name Com7"},
      // The superscript digits that Windows 10 and 11 take for a port's.
      {kHeader + kExe + line("exiftool_files/COM\xC2\xB9"),
       "line 3: its path holds the device name COM\xC2\xB9"},
      {kHeader + kExe + line("exiftool_files/a/com\xC2\xB2.dll"),
       "line 3: its path holds the device name com\xC2\xB2.dll"},
      {kHeader + kExe + line("exiftool_files/LPT\xC2\xB3"),
       "line 3: its path holds the device name LPT\xC2\xB3"},
      {kHeader + kExe + line("exiftool_files\\..\\a"),
       "line 3: its path holds a character that a Windows name cannot hold"},
      {kHeader + kExe + line("exiftool_files/C:a"),
       "line 3: its path holds a character that a Windows name cannot hold"},
      {kHeader + kExe + line("exiftool_files/a\tb"),
       "line 3: its path holds a character that a Windows name cannot hold"},
      {kHeader + kExe + line(std::string("exiftool_files/a\0b", 18)),
       "line 3: its path holds a character that a Windows name cannot hold"},
      {kHeader + kExe + line("exiftool_files/\xC3("),
       "line 3: its path holds a path that is not UTF-8"},
      {kHeader + kExe + line("exiftool_files/\xC0\xAF"),
       "line 3: its path holds a path that is not UTF-8"},
      {kHeader + kExe + line("exiftool_files/\xED\xA0\x80"),
       "line 3: its path holds a path that is not UTF-8"},
      {kHeader + kExe + line("exiftool_files/\xF4\x90\x80\x80"),
       "line 3: its path holds a path that is not UTF-8"},
      {kHeader + kExe + line("exiftool_files/" + std::string(1010, 'a')),
       "line 3: its path holds a path longer than 1024 bytes"},
      {kHeader + kExe + std::string(kLongestManifest, 'x'), "it is longer than a manifest is"},
  };
  for (const Case& c : cases) {
    // Cut to 200 characters because the last case is over a megabyte long.
    SCOPED_TRACE(c.text.substr(0, 200));
    const auto entries = parse_manifest(c.text);
    // Asking for error() when the parse succeeded would be undefined, so a text that is accepted
    // ends the test; a wrong message below lets the remaining cases run.
    ASSERT_FALSE(entries);
    EXPECT_EQ(entries.error(), c.error);
  }
}

}  // namespace
