#include "file_kind.h"

#include <gtest/gtest.h>

namespace {

TEST(FileKind, TellsVideoAndSoundFromOtherFiles) {
  const TagLine error{{}, "Error", "File format error"};
  struct Case {
    const char* name;
    std::vector<TagLine> reply;
    bool media;
  } cases[] = {
      {"C0001.MP4", {{{}, "MIMEType", "video/mp4"}}, true},
      {"A001.R3D", {{{}, "MIMEType", "video/x-red-r3d"}}, true},
      {"ROLL.WAV", {{{}, "MIMEType", "audio/x-wav"}}, true},
      // ExifTool gives MXF a type of its own.
      {"0001AB.MXF", {{{}, "MIMEType", "application/mxf"}}, true},
      // With -G0 a tag of ExifTool's own is printed in its group.
      {"clip", {{{"File"}, "MIMEType", "video/quicktime"}}, true},
      {"C0001M01.XML", {{{}, "MIMEType", "application/xml"}}, false},
      {"C0001T01.JPG", {{{}, "MIMEType", "image/jpeg"}}, false},
      // The type ExifTool tells wins over the extension.
      {"notes.mov", {{{}, "MIMEType", "text/plain"}}, false},
      {"odd.mov", {{{"QuickTime"}, "MIMEType", "video/quicktime"}}, true},
      {"odd.txt", {{{"QuickTime"}, "MIMEType", "video/quicktime"}}, false},
      // Where ExifTool cannot tell, the extension does, whatever its case.
      {"cut.Mxf", {error}, true},
      {"A001_C001.braw", {}, true},
      {"00001.MTS", {error}, true},
      {"00000.MPL", {{{}, "Error", "Unknown file type"}}, false},
      {"STATUS.BIN", {{{}, "Error", "Entire file is binary zeros"}}, false},
      {".DS_Store", {error}, false},
      {"._C0001.MP4", {{{}, "Error", "File is empty"}}, false},
      {"mov", {error}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_media_file(file_kind(c.reply), c.name), c.media);
  }
}

TEST(FileKind, GivesExifToolsErrorBeforeItsWarning) {
  const TagLine warning{{}, "Warning", "Truncated 'mdat' data"};
  const TagLine error{{"ExifTool"}, "Error", "File is empty"};
  EXPECT_EQ(file_kind({warning}).problem, "Truncated 'mdat' data");
  EXPECT_EQ(file_kind({warning, error}).problem, "File is empty");
  EXPECT_EQ(file_kind({{{"QuickTime"}, "Warning", "a warning of the clip's own"}}).problem, "");
}

}  // namespace
