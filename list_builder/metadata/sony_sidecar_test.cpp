#include "sony_sidecar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(SonySidecar, IsTheClipsM01XmlInItsOwnFolderInAnyLetterCase) {
  struct Case {
    const char* clip;
    std::vector<const char*> beside;  // the other files of its folder
    const char* sidecar;              // nullptr: none
  } cases[] = {
      {"C0005.MP4", {"C0005M01.XML"}, "/card/CLIP/C0005M01.XML"},
      // Copied through a system that changed the case of names, the clip's or the XML's.
      {"c0005.mp4", {"C0005M01.XML"}, "/card/CLIP/C0005M01.XML"},
      {"C0005.MP4", {"c0005m01.xml"}, "/card/CLIP/c0005m01.xml"},
      // Another clip's XML is not its own.
      {"C0005.MP4", {"C0006M01.XML", "C0005.XML", "C0005M02.XML"}, nullptr},
  };
  for (const Case& c : cases) {
    auto names = std::make_shared<std::vector<fs::path>>();
    names->push_back(c.clip);
    for (const char* file : c.beside) names->push_back(file);
    const FoundFile clip{fs::path("/card/CLIP") / c.clip, fs::path("CLIP") / c.clip, c.clip, names};
    std::optional<SideFile> side = sony_sidecar(clip);
    if (c.sidecar == nullptr)
      EXPECT_FALSE(side) << c.clip;
    else
      EXPECT_EQ(side ? side->path : fs::path("none"), fs::path(c.sidecar)) << c.clip;
  }
}

}  // namespace
