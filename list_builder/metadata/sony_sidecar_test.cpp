#include "sony_sidecar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

FoundFile found(const std::string& relative) {
  return {fs::path("/card") / relative, relative, fs::path(relative).filename()};
}

TEST(SonySidecar, IsTheClipsM01XmlInItsOwnFolderInAnyLetterCase) {
  struct Case {
    const char* clip;
    std::vector<const char*> beside;
    const char* sidecar;  // nullptr: none
  } cases[] = {
      {"M4ROOT/CLIP/C0005.MP4", {"M4ROOT/CLIP/C0005M01.XML"}, "/card/M4ROOT/CLIP/C0005M01.XML"},
      // Copied through a system that changed the case of names, the clip's or the XML's.
      {"clip/c0005.mp4", {"clip/C0005M01.XML"}, "/card/clip/C0005M01.XML"},
      {"CLIP/C0005.MP4", {"CLIP/c0005m01.xml"}, "/card/CLIP/c0005m01.xml"},
      // Another clip's XML, or this clip's XML in another folder, is not its own.
      {"CLIP/C0005.MP4", {"CLIP/C0006M01.XML", "OTHER/C0005M01.XML"}, nullptr},
      {"CLIP/C0005.MP4", {"CLIP/C0005.XML", "CLIP/C0005M02.XML"}, nullptr},
      // A clip at the top of the folder.
      {"C0005.MP4", {"C0005M01.XML"}, "/card/C0005M01.XML"},
  };
  for (const Case& c : cases) {
    std::vector<FoundFile> files{found(c.clip)};
    for (const char* file : c.beside) files.push_back(found(file));
    std::optional<SideFile> side = sony_sidecar(files.front(), index_files(files));
    if (c.sidecar == nullptr)
      EXPECT_FALSE(side) << c.clip;
    else
      EXPECT_EQ(side ? side->path : fs::path("none"), fs::path(c.sidecar)) << c.clip;
  }
}

}  // namespace
