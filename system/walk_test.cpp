/*
 * Runs walk_folder on real folder trees built under the system's temporary folder. Each test
 * creates its files with touch and then compares the paths found, mostly through walked, which
 * makes them relative to the test's root. The root is emptied before each test and removed after
 * it.
 */
#include "walk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class Walk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs that run at the same time out of each other's
    // folders.
    root_ = fs::temp_directory_path() / ("kestrune_walk_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void touch(const fs::path& relative) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << "x";
  }

  std::vector<std::string> walked(const fs::path& folder) {
    std::vector<std::string> names;
    // The loop keeps the whole temporary WalkResult alive, as it binds to a member of it.
    for (const FoundFile& f : walk_folder(folder).files) {
      EXPECT_EQ(f.path.filename(), f.name);
      names.push_back(f.path.lexically_relative(root_).generic_string());
    }
    return names;
  }

  fs::path root_;
};

TEST_F(Walk, FilesComeBeforeSubfoldersDepthFirstInNameOrder) {
  for (const char* file :
       {"c.mov", "a.mov", "b.mov", "sub2/e.mov", "sub1/z.mov", "sub1/deeper/y.mov", "sub1/x.mov"})
    touch(file);
  // An empty folder must add nothing to the list.
  fs::create_directory(root_ / "empty");
  EXPECT_EQ(walked(root_),
            (std::vector<std::string>{"a.mov", "b.mov", "c.mov", "sub1/x.mov", "sub1/z.mov",
                                      "sub1/deeper/y.mov", "sub2/e.mov"}));
}

TEST_F(Walk, NamesAreInTheOrderWindowsListsThemWhateverTheirCase) {
  // Upper-cased before they are compared, as NTFS does: "_" (after "Z") comes after "B".
  for (const char* file : {"b.mov", "B2.mov", "a_1.mov", "AB.mov", "\xC3\xA9t\xC3\xA9.mov", "Z.mov",
                           "\xC3\x89T\xC3\x89.mov", "sub_b/x.mov", "SUB_A/x.mov"})
    touch(file);
  // The two accented names are equal once upper-cased; the capital one is expected first.
  EXPECT_EQ(walked(root_),
            (std::vector<std::string>{"AB.mov", "a_1.mov", "b.mov", "B2.mov", "Z.mov",
                                      "\xC3\x89T\xC3\x89.mov", "\xC3\xA9t\xC3\xA9.mov",
                                      "SUB_A/x.mov", "sub_b/x.mov"}));
}

TEST_F(Walk, AFolderThatCannotBeListedIsNamedWithTheReason) {
  // Permissions do not stop root, so the folder would be listed and the test would fail.
  if (geteuid() == 0)
    GTEST_SKIP() << "root lists every folder; the end-to-end tests cover this as nobody";
  touch("a.mov");
  touch("locked/b.mov");
  fs::permissions(root_ / "locked", fs::perms::none);
  WalkResult walk = walk_folder(root_);
  // Given back before the first ASSERT, which may leave the test, so that TearDown can delete what
  // is inside.
  fs::permissions(root_ / "locked", fs::perms::owner_all);
  ASSERT_EQ(walk.files.size(), 1u);
  ASSERT_EQ(walk.unread.size(), 1u);
  EXPECT_EQ(walk.unread[0].path, root_ / "locked");
  EXPECT_EQ(walk.unread[0].reason, "Permission denied");
}

TEST_F(Walk, LinksToFoldersAreNotFollowed) {
  touch("real/a.mov");
  fs::create_directory_symlink(root_ / "real", root_ / "link");
  // This link leads back to the root: a walk that followed it would go round in a loop.
  fs::create_directory_symlink(root_, root_ / "real" / "loop");
  EXPECT_EQ(walked(root_), (std::vector<std::string>{"real/a.mov"}));
}

// Neither a file nor a missing path is an error here.
TEST_F(Walk, WhatIsNoFolderYieldsNothing) {
  touch("a.mov");
  EXPECT_TRUE(walk_folder(root_ / "a.mov").files.empty());
  EXPECT_TRUE(walk_folder(root_ / "missing").files.empty());
}

TEST_F(Walk, APathEndingInASeparatorIsJoinedWithoutAnotherOne) {
  touch("a.mov");
  std::vector<FoundFile> found = walk_folder(root_.string() + "/").files;
  ASSERT_EQ(found.size(), 1u);
  // Compared as strings, because paths that differ only by a doubled separator compare equal.
  EXPECT_EQ(found[0].path.string(), root_.string() + "/a.mov");
}

}  // namespace
