#include "file_kind.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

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

// Proxies by their extension; a P2 clip's sound only beside its picture, as a card lays them out.
TEST(FileKind, CountsProxiesAndTheSoundOfAP2ClipApart) {
  namespace fs = std::filesystem;
  const fs::path card =
      fs::temp_directory_path() / ("kestrune_companions_" + std::to_string(getpid()));
  fs::remove_all(card);
  for (const char* file : {"CONTENTS/VIDEO/0001AB.MXF", "lower/contents/video/0002CD.mxf"}) {
    fs::create_directories((card / file).parent_path());
    std::ofstream(card / file) << "picture";
  }
  const struct {
    const char* file;
    std::optional<std::string> kind;
  } cases[] = {
      {"DCIM/DJI_0001.LRF", "proxies"},
      {"DCIM/GL010001.lrv", "proxies"},
      {"DCIM/DJI_0001.MP4", std::nullopt},
      {"CONTENTS/AUDIO/0001AB00.MXF", "P2 sound files"},
      {"CONTENTS/AUDIO/0001AB03.MXF", "P2 sound files"},
      {"lower/contents/audio/0002CD01.mxf", "P2 sound files"},
      // Sound recorded with no picture is a clip of its own.
      {"CONTENTS/AUDIO/0009ZZ00.MXF", std::nullopt},
      {"CONTENTS/VIDEO/0001AB.MXF", std::nullopt},
      {"SOUND/AUDIO/0001AB00.MXF", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(companion_kind(card / c.file), c.kind);
  }
  fs::remove_all(card);
}

}  // namespace
