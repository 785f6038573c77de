#include "walk_clip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "path_text.h"

namespace {

// A clip as its files' names: the first, those after it and the one missing before it.
std::string shown(const WalkClip& clip) {
  std::string text = path_text(clip.file.name);
  for (const FoundFile& more : clip.more) text += "+" + path_text(more.name);
  if (!clip.missing.empty()) text += " (missing " + clip.missing + ")";
  return text;
}

TEST(FolderClips, MakeOneClipOfASpannedRedSet) {
  const struct {
    const char* what;
    std::vector<std::string> names;  // in the listing's order
    std::vector<std::string> clips;
  } cases[] = {
      {"files, each a clip", {"A.mov", "B.R3D", "C_1.R3D"}, {"A.mov", "B.R3D", "C_1.R3D"}},
      {"one set, the extension in any case",
       {"A_001.R3D", "A_002.r3d", "A_003.R3D", "A_003.RTN"},
       {"A_001.R3D+A_002.r3d+A_003.R3D", "A_003.RTN"}},
      {"two sets among other files",
       {"A_001.R3D", "A_002.R3D", "a.txt", "B_001.R3D", "B_002.R3D"},
       {"A_001.R3D+A_002.R3D", "a.txt", "B_001.R3D+B_002.R3D"}},
      {"a gap: the files after it are left out",
       {"A_001.R3D", "A_002.R3D", "A_004.R3D", "A_005.R3D"},
       {"A_001.R3D+A_002.R3D", "A_004.R3D+A_005.R3D (missing A_003.R3D)"}},
      {"no first file", {"A_002.R3D"}, {"A_002.R3D (missing A_001.R3D)"}},
      {"a set past 9", {"A_009.R3D", "A_010.R3D"}, {"A_009.R3D+A_010.R3D (missing A_008.R3D)"}},
      {"names alike but for case are one clip's",
       {"a_001.R3D", "A_002.R3D"},
       {"a_001.R3D+A_002.R3D"}},
      {"no number 000", {"A_000.R3D", "A_001.R3D"}, {"A_000.R3D", "A_001.R3D"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<FoundFile> files;
    for (const std::string& name : c.names) files.push_back({name, name, name});
    std::vector<std::string> clips;
    for (const WalkClip& clip : folder_clips(files)) clips.push_back(shown(clip));
    EXPECT_EQ(clips, c.clips);
  }
}

}  // namespace
