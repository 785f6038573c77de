/*
 * Checks copy_file_keeping_times on real files, using POSIX calls to set and read their times.
 * Each test starts in an emptied folder, makes its source there, runs the copy and compares what
 * is then on the disk. A successful copy is judged by bytes, times and permissions, a failed one
 * by the error's text and by what still stands at the target. Listing the folder's names closes
 * each test.
 */
#include "file_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so for the empty case it is the stat
// before this call that shows the copy exists.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time apart; tests within one process
    // share the name.
    root_ = fs::temp_directory_path() / ("kestrune_file_copy_test_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // The names in the test's folder, sorted: a temporary file left behind shows here.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
};

struct CopyCase {
  const char* name;
  // In bytes. (3 << 20) + 7 is 3145735, an odd number, so a buffer of any even size ends on a
  // partly filled block.
  size_t size;
  fs::perms perms;
};

// Sizes around the empty file and past any copy buffer; read-only and writable modes.
const CopyCase kCopyCases[] = {
    {"empty, read-only", 0, fs::perms(0444)},
    {"one byte, writable", 1, fs::perms(0644)},
    {"several megabytes, read-only", (3 << 20) + 7, fs::perms(0444)},
    {"executable", 4096, fs::perms(0755)},
};

TEST_F(FileCopyTest, KeepsBytesTimesAndPermissions) {
  for (const CopyCase& c : kCopyCases) {
    SCOPED_TRACE(c.name);
    const fs::path from = root_ / "from";
    const fs::path to = root_ / "to";
    // A read-only source left by the case before could not be opened for writing, while removing
    // it needs write permission only on the folder.
    fs::remove(from);
    fs::remove(to);
    std::string content(c.size, '\0');
    // i * 7 alone would repeat every 256 bytes; i / 251 shifts it, so byte 0 is 0 but byte 256 is
    // 1, and a block put in the wrong place shows.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 251);
    // The unnamed stream closes at the end of this statement, so no late write can move the times
    // set next.
    std::ofstream(from, std::ios::binary) << content;
    // An access time older than the modification time is one that reading the file would move.
    const timespec times[2] = {{1400000000, 123456789}, {1700000000, 987654321}};
    ASSERT_EQ(::utimensat(AT_FDCWD, from.c_str(), times, 0), 0);
    fs::permissions(from, c.perms);

    ASSERT_TRUE(copy_file_keeping_times(from, to).has_value());

    // Reading the copy may move its access time, so its times are taken first.
    struct stat st {};
    ASSERT_EQ(::stat(to.c_str(), &st), 0);
    EXPECT_EQ(read_file(to), content);
    EXPECT_EQ(st.st_atim.tv_sec, times[0].tv_sec);
    EXPECT_EQ(st.st_atim.tv_nsec, times[0].tv_nsec);
    EXPECT_EQ(st.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, times[1].tv_nsec);
    EXPECT_EQ(fs::status(to).permissions(), c.perms);
    EXPECT_EQ(entries(), (std::vector<std::string>{"from", "to"}));
  }
}

// The target holds the first 6 of the source's 14 bytes. Its mode forbids writing into it, but a
// rename over it needs only the folder's permission.
TEST_F(FileCopyTest, ReplacesAReadOnlyFileLeftShort) {
  std::ofstream(root_ / "from") << "the whole file";
  std::ofstream(root_ / "to") << "the wh";
  fs::permissions(root_ / "to", fs::perms(0444));
  ASSERT_TRUE(copy_file_keeping_times(root_ / "from", root_ / "to").has_value());
  EXPECT_EQ(read_file(root_ / "to"), "the whole file");
  EXPECT_EQ(entries(), (std::vector<std::string>{"from", "to"}));
}

TEST_F(FileCopyTest, FailureLeavesWhatStoodThereAndNoTemporaryFile) {
  std::ofstream(root_ / "from") << "new";
  fs::create_directory(root_ / "folder");
  std::ofstream(root_ / "folder" / "kept") << "the user's";
  // The copy to "folder.copying" succeeds and only the rename fails, so this reaches the removal
  // of a finished temporary file.
  const auto onto_folder = copy_file_keeping_times(root_ / "from", root_ / "folder");
  ASSERT_FALSE(onto_folder.has_value());
  EXPECT_EQ(onto_folder.error(), "Is a directory");
  EXPECT_EQ(read_file(root_ / "folder" / "kept"), "the user's");

  const auto missing = copy_file_keeping_times(root_ / "absent", root_ / "to");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(), "No such file or directory");
  // The missing source fails before anything is made, so "to" must not appear; this one listing
  // covers both failures.
  EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "from"}));
}

}  // namespace
