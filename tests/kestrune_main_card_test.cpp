// kestrune_main run over a whole camera card: the clips listed, the damaged and the unreadable
// clip named, the files the camera wrote around them counted in one line.

#include "card_fixture.h"
#include "desktop_scene.h"

namespace fs = std::filesystem;

namespace {

using CameraCard = DesktopScene;

TEST_F(CameraCard, ListsTheClipsNamesTheDamagedOnesAndCountsTheRest) {
  std::optional<std::vector<std::string>> as_user = unprivileged();
  if (!as_user) GTEST_SKIP() << "setpriv is missing, so the run cannot drop root's rights";
  make_card(clips_);
  fs::permissions(clips_ / kCardUnreadable, fs::perms::none);
  as_user->push_back(KESTRUNE_MAIN);
  ProgramRun result = run_program(*as_user, options(card_answers(clips_.string())));
  EXPECT_EQ(result.status, 0) << result.output;
  std::string difference;
  EXPECT_TRUE(says_card_notices(result.output, card_notices("Error opening file", '/'), difference))
      << difference << "\n"
      << result.output;
  EXPECT_EQ(read_file(list_), card_list());
}

}  // namespace
