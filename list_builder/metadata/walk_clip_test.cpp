/*
 * Checks how one folder's listing becomes clips. Each case feeds file names through FolderClips in
 * listing order, drains it, and compares the clips as short texts. One table covers spanned RED
 * sets, the other numbered frame runs, with gaps, letter case and listing order among the cases.
 */
#include "walk_clip.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "path_text.h"

namespace {

// A clip as its files' names: the first, those after it and the one missing before it.
std::string shown(const WalkClip& clip) {
  std::string text = path_text(clip.file.name);
  for (const FoundFile& more : clip.more) text += "+" + path_text(more.name);
  if (!clip.missing.empty()) text += " (missing " + clip.missing + ")";
  // A run replaces the text built so far, so its range and the file it starts from are both shown.
  if (clip.run) text = path_text(clip_name(clip)) + " from " + path_text(clip.file.name);
  if (clip.run && clip.run->missing_from)
    text += " after a gap from " + std::to_string(*clip.run->missing_from);
  return text;
}

// The clips that files of these names, listed so, make.
std::vector<std::string> clips_of(const std::vector<std::string>& names) {
  // Every file shares this one listing, since FolderClips keeps only places in it and looks each
  // added name up there.
  auto listing =
      std::make_shared<const std::vector<std::filesystem::path>>(names.begin(), names.end());
  auto file = [&](const std::string& name) {
    return FoundFile{"/card/DAY/" + name, "DAY/" + name, name, listing};
  };
  // The constructor adds the first file itself, so the loop below starts at 1, and a case needs at
  // least one name.
  FolderClips folder(file(names.front()));
  for (std::size_t i = 1; i < names.size(); ++i) folder.add(file(names[i]));
  std::vector<std::string> clips;
  // The first call groups the files, so all of them must have been added by now.
  while (std::optional<WalkClip> clip = folder.next()) {
    // The paths are rebuilt from the folder's prefix and the listed name, so they are checked for
    // every clip.
    EXPECT_EQ(clip->file.path, "/card/DAY/" + path_text(clip->file.name));
    EXPECT_EQ(clip->file.relative, "DAY/" + path_text(clip->file.name));
    clips.push_back(shown(*clip));
  }
  return clips;
}

// In the gap case the first clip stops at 002 because the set has no 003. File 004 is then still
// untaken, so it starts a second clip that takes 005 and names 003 as missing.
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
  for (const auto& c : cases) EXPECT_EQ(clips_of(c.names), c.clips) << c.what;
}

// Frames are sorted by number before runs are cut, so f.08 leads although f.10 is listed first. In
// the gap case the run ending at 2 makes the next one, from 5, missing from 3. Frame 8 is a run by
// itself because its name has other frames, unlike still.0001.exr.
TEST(FolderClips, MakeOneClipOfEachRunOfNumberedFrames) {
  const struct {
    const char* what;
    std::vector<std::string> names;  // in the listing's order
    std::vector<std::string> clips;
  } cases[] = {
      {"a run among other files, at its first frame's place",
       {"A.0001.dpx", "A.0001.xml", "A.0002.dpx", "A.0003.dpx", "B.mov"},
       {"A.[0001-0003].dpx from A.0001.dpx", "A.0001.xml", "B.mov"}},
      {"a gap splits it",
       {"A.0001.dpx", "A.0002.dpx", "A.0005.dpx", "A.0006.dpx", "A.0008.dpx"},
       {"A.[0001-0002].dpx from A.0001.dpx", "A.[0005-0006].dpx from A.0005.dpx after a gap from 3",
        "A.[0008-0008].dpx from A.0008.dpx after a gap from 7"}},
      {"a single numbered frame is no sequence",
       {"still.0001.exr", "C0001.MP4", "C0002.MP4"},
       {"still.0001.exr", "C0001.MP4", "C0002.MP4"}},
      {"names that differ elsewhere, or in their digits, are runs apart",
       {"A_0001.tif", "A_0002.tif", "A_01.tif", "A_02.tif", "B_0001.tif", "B_0002.tif",
        "A_0001.dng", "A_0002.dng"},
       {"A_[0001-0002].tif from A_0001.tif", "A_[01-02].tif from A_01.tif",
        "B_[0001-0002].tif from B_0001.tif", "A_[0001-0002].dng from A_0001.dng"}},
      {"a run listed out of order starts at its first number",
       {"f.10.exr", "f.08.exr", "f.09.exr"},
       {"f.[08-10].exr from f.08.exr"}},
  };
  for (const auto& c : cases) EXPECT_EQ(clips_of(c.names), c.clips) << c.what;
}

}  // namespace
