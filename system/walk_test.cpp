/*
 * Checks a folder walk against real folders, files, links and pipes made on disk for each test. A
 * test lays out its tree under the fixture's root, drains the walk through one of the two helpers,
 * and compares the names and their order with a written-out list. Folders that could not be listed
 * and entries passed over are read from the walk object itself after it has been drained.
 */
#include "walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Every file the walk gives, to its end.
std::vector<FoundFile> all_files(FolderWalk& walk) {
  std::vector<FoundFile> files;
  while (std::optional<FoundFile> file = walk.next()) files.push_back(std::move(*file));
  return files;
}

// The walk ends with this call, so a test that also needs unread() or passed_over() makes its own
// and uses the overload above.
std::vector<FoundFile> all_files(const fs::path& folder) {
  FolderWalk walk(folder);
  return all_files(walk);
}

class Walk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("kestrune_walk_" + std::to_string(::getpid()));
    // A run that died before TearDown may have left files under the same id, and they would show
    // up in the walk.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void touch(const fs::path& relative) {
    fs::create_directories((root_ / relative).parent_path());
    // The stream is a temporary, so the file is written and closed when this statement ends,
    // before a walk starts.
    std::ofstream(root_ / relative) << "x";
  }

  std::vector<std::string> walked(const fs::path& folder) {
    std::vector<std::string> names;
    for (const FoundFile& f : all_files(folder)) {
      EXPECT_EQ(f.path.filename(), f.name);
      // Relative to the fixture's root, whichever folder was walked, and with forward slashes.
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
  fs::create_directory(root_ / "empty");
  // "sub1/z.mov" comes before "sub1/deeper/y.mov" although "deeper" sorts before "z.mov": a
  // folder's files go first at each level. The empty folder adds nothing.
  EXPECT_EQ(walked(root_),
            (std::vector<std::string>{"a.mov", "b.mov", "c.mov", "sub1/x.mov", "sub1/z.mov",
                                      "sub1/deeper/y.mov", "sub2/e.mov"}));
}

TEST_F(Walk, NamesAreInTheOrderWindowsListsThemWhateverTheirCase) {
  // Upper-cased before they are compared, as NTFS does: "_" (after "Z") comes after "B".
  for (const char* file : {"b.mov", "B2.mov", "a_1.mov", "AB.mov", "\xC3\xA9t\xC3\xA9.mov", "Z.mov",
                           "\xC3\x89T\xC3\x89.mov", "sub_b/x.mov", "SUB_A/x.mov"})
    touch(file);
  // Lower-cased, "a_1" would come before "ab", since "_" precedes "b". The two accented names are
  // equal once upper-cased, yet their order is still fixed.
  EXPECT_EQ(walked(root_),
            (std::vector<std::string>{"AB.mov", "a_1.mov", "b.mov", "B2.mov", "Z.mov",
                                      "\xC3\x89T\xC3\x89.mov", "\xC3\xA9t\xC3\xA9.mov",
                                      "SUB_A/x.mov", "sub_b/x.mov"}));
}

TEST_F(Walk, AFolderThatCannotBeListedIsNamedWithTheReason) {
  if (geteuid() == 0)
    GTEST_SKIP() << "root lists every folder; the end-to-end tests cover this as nobody";
  touch("a.mov");
  touch("locked/b.mov");
  fs::permissions(root_ / "locked", fs::perms::none);
  FolderWalk walk(root_);
  const std::vector<FoundFile> files = all_files(walk);
  // Restored before the first ASSERT, which would leave the test at once: TearDown must be able to
  // list the folder to remove it.
  fs::permissions(root_ / "locked", fs::perms::owner_all);
  ASSERT_EQ(files.size(), 1u);
  ASSERT_EQ(walk.unread().size(), 1u);
  EXPECT_EQ(walk.unread()[0].path, root_ / "locked");
  EXPECT_EQ(walk.unread()[0].reason, "Permission denied");
}

TEST_F(Walk, LinksToFoldersAndWhatIsNoFileArePassedOverByName) {
  touch("real/a.mov");
  touch("real/b.mov");
  fs::create_directory_symlink(root_ / "real", root_ / "link");
  // Points back at an ancestor, so a walk that followed it would meet the same files again.
  fs::create_directory_symlink(root_, root_ / "real" / "loop");
  ASSERT_EQ(mkfifo((root_ / "real" / "pipe.mov").c_str(), 0600), 0);
  // A link to a file is the file's, and one that leads nowhere is named as a file is.
  fs::create_symlink(root_ / "real" / "a.mov", root_ / "real" / "c.mov");
  fs::create_symlink(root_ / "gone", root_ / "real" / "d.mov");
  FolderWalk walk(root_);
  std::vector<std::string> names;
  for (const FoundFile& f : all_files(walk)) names.push_back(f.relative.generic_string());
  EXPECT_EQ(names,
            (std::vector<std::string>{"real/a.mov", "real/b.mov", "real/c.mov", "real/d.mov"}));
  const PassedOver& passed = walk.passed_over();
  EXPECT_EQ(passed.links, (std::vector<fs::path>{"link", fs::path("real") / "loop"}));
  EXPECT_EQ(passed.link_count, 2u);
  EXPECT_EQ(passed.others, (std::vector<fs::path>{fs::path("real") / "pipe.mov"}));
  EXPECT_EQ(passed.other_count, 1u);
}

TEST_F(Walk, PassesOverAnyNumberNamingTheFirstFew) {
  // Starting at 10 gives "p10" to "p21", all of two digits, so name order is number order and
  // "p10" is first.
  for (int i = 0; i < 12; ++i)
    ASSERT_EQ(mkfifo((root_ / ("p" + std::to_string(i + 10))).c_str(), 0600), 0);
  FolderWalk walk(root_);
  EXPECT_TRUE(all_files(walk).empty());
  EXPECT_EQ(walk.passed_over().other_count, 12u);
  ASSERT_EQ(walk.passed_over().others.size(), PassedOver::kNamed);
  EXPECT_EQ(walk.passed_over().others.front(), "p10");
}

TEST_F(Walk, EachFileKnowsTheFilesOfItsOwnFolder) {
  for (const char* file : {"C0001.MP4", "C0001M01.XML", "sub/C0002.MP4", "sub/C0002M01.XML"})
    touch(file);
  for (const FoundFile& f : all_files(root_)) {
    ASSERT_TRUE(f.beside) << f.relative;
    // "C0001.MP4" has no parent path, while "sub/C0002.MP4" has "sub".
    const bool top = f.relative.parent_path().empty();
    EXPECT_EQ(*f.beside, top ? (std::vector<fs::path>{"C0001.MP4", "C0001M01.XML"})
                             : (std::vector<fs::path>{"C0002.MP4", "C0002M01.XML"}))
        << f.relative;
  }
}

TEST_F(Walk, WhatIsNoFolderYieldsNothing) {
  touch("a.mov");
  EXPECT_TRUE(all_files(root_ / "a.mov").empty());
  EXPECT_TRUE(all_files(root_ / "missing").empty());
}

TEST_F(Walk, APathEndingInASeparatorIsJoinedWithoutAnotherOne) {
  touch("a.mov");
  std::vector<FoundFile> found = all_files(root_.string() + "/");
  ASSERT_EQ(found.size(), 1u);
  // Compared as strings, because paths compare by their elements and a doubled separator would go
  // unnoticed.
  EXPECT_EQ(found[0].path.string(), root_.string() + "/a.mov");
}

}  // namespace
