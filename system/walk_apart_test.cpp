#include "walk_apart.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "stop_signals.h"
#include "walk_stream.h"

namespace fs = std::filesystem;

namespace {

// What a walk gave, to its end: each file's paths and the names beside it, with a mark where
// a file shares its folder's names with the file before it, and what was passed over.
struct Walked {
  std::vector<std::string> files;
  std::vector<UnreadFolder> unread;
  PassedOver passed;
};

// Adds a file to what was walked; `beside` is the names of the file before it.
void add_file(const FoundFile& file, std::shared_ptr<const std::vector<fs::path>>& beside,
              Walked& walked) {
  std::string line = file.path.string() + " | " + file.relative.string() + " | " +
                     file.name.string() + (file.beside == beside ? " | same" : " |");
  if (file.beside != beside)
    for (const fs::path& name : *file.beside) line += " " + name.string();
  beside = file.beside;
  walked.files.push_back(line);
}

template <class Walk>
Walked walked(Walk& walk) {
  Walked result;
  std::shared_ptr<const std::vector<fs::path>> beside;
  while (std::optional<FoundFile> file = walk.next()) add_file(*file, beside, result);
  result.unread = walk.unread();
  result.passed = walk.passed_over();
  return result;
}

// The files a walk gives, by their paths below the walked folder.
std::vector<std::string> relatives(FolderWalkApart& walk) {
  std::vector<std::string> names;
  while (std::optional<FoundFile> file = walk.next()) names.push_back(file->relative.string());
  return names;
}

void expect_same(const Walked& got, const Walked& expected) {
  EXPECT_EQ(got.files, expected.files);
  ASSERT_EQ(got.unread.size(), expected.unread.size());
  for (std::size_t i = 0; i < got.unread.size(); ++i) {
    EXPECT_EQ(got.unread[i].path, expected.unread[i].path);
    EXPECT_EQ(got.unread[i].reason, expected.unread[i].reason);
  }
  EXPECT_EQ(got.passed.links, expected.passed.links);
  EXPECT_EQ(got.passed.link_count, expected.passed.link_count);
  EXPECT_EQ(got.passed.others, expected.passed.others);
  EXPECT_EQ(got.passed.other_count, expected.passed.other_count);
}

// The whole stream of a walk of `folder`, as the walking process sends it.
std::string stream_of(const fs::path& folder) {
  std::string stream;
  send_walk(folder, [&](std::string_view bytes) {
    stream.append(bytes);
    return true;
  });
  return stream;
}

class WalkApart : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("kestrune_walk_apart_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    unsetenv("KESTRUNE_TEST_ONLY_WALK_HOLD");
    unsetenv("KESTRUNE_TEST_ONLY_WALK_FAILURE");
    fs::remove_all(root_);
  }

  void touch(const fs::path& relative) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << "x";
  }

  // A card of folders, files, an empty folder, links and FIFOs, and one folder of more names
  // than the walking process sends at once.
  void make_card() {
    for (const char* file : {"b.mov", "a.mov", "DCIM/100/C0001.MP4", "DCIM/100/C0001M01.XML",
                             "DCIM/101/C0002.MP4", "DCIM/101/deeper/x.mov", "z/last.mov"})
      touch(file);
    fs::create_directories(root_ / "DCIM" / "empty");
    for (int i = 0; i < 3000; ++i)
      touch(fs::path("THUMBS") / ("a_rather_long_thumbnail_name_" + std::to_string(i) + ".jpg"));
    fs::create_directory_symlink(root_ / "z", root_ / "DCIM" / "link");
    ASSERT_EQ(mkfifo((root_ / "DCIM" / "pipe.mov").c_str(), 0600), 0);
    for (int i = 0; i < 10; ++i)
      ASSERT_EQ(mkfifo((root_ / ("p" + std::to_string(i))).c_str(), 0600), 0);
  }

  fs::path root_;
};

TEST_F(WalkApart, GivesWhatTheWalkGivesInItsOrder) {
  make_card();
  FolderWalk walk(root_);
  const Walked expected = walked(walk);
  ASSERT_EQ(expected.files.size(), 3007u);
  ASSERT_EQ(expected.passed.other_count, 11u);
  FolderWalkApart apart(root_, std::chrono::seconds(60));
  expect_same(walked(apart), expected);
  EXPECT_FALSE(apart.fault());
  EXPECT_EQ(reads_held(), 0);
}

TEST_F(WalkApart, TheStreamGivesTheWalkWhateverPiecesItComesIn) {
  make_card();
  touch("only.mov");
  FolderWalk walk(root_);
  const Walked expected = walked(walk);
  const std::string stream = stream_of(root_);
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, stream.size()}) {
    WalkStreamReader reader(root_);
    Walked got;
    std::shared_ptr<const std::vector<fs::path>> beside;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      reader.add(std::string_view(stream).substr(at, piece));
      // Each file is given as soon as its folder's names have all come.
      while (std::optional<FoundFile> file = reader.next()) add_file(*file, beside, got);
      EXPECT_EQ(reader.ended(), at + piece >= stream.size()) << piece << " " << at;
    }
    got.unread = reader.unread();
    got.passed = reader.passed_over();
    SCOPED_TRACE(piece);
    expect_same(got, expected);
    EXPECT_FALSE(reader.damaged());
  }
}

TEST_F(WalkApart, AStreamCutShortNeverEndsAndOneOfOtherBytesIsDamaged) {
  touch("a.mov");
  touch("sub/b.mov");
  const std::string stream = stream_of(root_);
  for (std::size_t cut = 0; cut < stream.size(); ++cut) {
    WalkStreamReader reader(root_);
    reader.add(std::string_view(stream).substr(0, cut));
    while (reader.next()) {
    }
    EXPECT_FALSE(reader.ended()) << cut;
    EXPECT_FALSE(reader.damaged()) << cut;
  }
  for (const std::string& bytes :
       {std::string("X\0\0\0\0", 5), std::string("Z\1\0\0\0x", 6), std::string("N\0\0\0\0", 5),
        std::string("E\xff\xff\xff\xff", 5), std::string("E\x05\0\0\0\x09\0\0\0x", 10),
        // A name that would lead out of its folder.
        std::string("F\x0a\0\0\0\x02\0\0\0/c\0\0\0\0N\x08\0\0\0\x04\0\0\0../x", 28)}) {
    WalkStreamReader reader(root_);
    reader.add(bytes);
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.damaged()) << bytes;
    EXPECT_FALSE(reader.ended());
  }
}

TEST_F(WalkApart, AWalkThatStopsMidWayIsAFaultNamingItsFolderNeverAShortWalk) {
  touch("a.mov");
  touch("day1/b.mov");
  touch("day2/c.mov");
  struct Case {
    const char* seam;
    const char* call;
    std::chrono::milliseconds limit;
    std::vector<std::string> files;
    const char* folder;
    bool timed_out;
    std::string reason;
  };
  const Case cases[] = {
      // Held past the limit as it begins to list the third folder entered; held where it can
      // be ended, it is gone once it is ended.
      {"KESTRUNE_TEST_ONLY_WALK_HOLD",
       "3",
       std::chrono::milliseconds(300),
       {"a.mov", "day1/b.mov"},
       "day2",
       true,
       ""},
      // Killed as it begins to list the second.
      {"KESTRUNE_TEST_ONLY_WALK_FAILURE",
       "2",
       std::chrono::seconds(60),
       {"a.mov"},
       "day1",
       false,
       "was ended by signal 9 (Killed)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seam);
    setenv(c.seam, c.call, 1);
    FolderWalkApart walk(root_, c.limit);
    EXPECT_EQ(relatives(walk), c.files);
    unsetenv(c.seam);
    ASSERT_TRUE(walk.fault());
    EXPECT_EQ(walk.fault()->timed_out, c.timed_out);
    EXPECT_EQ(walk.fault()->folder, root_ / c.folder);
    EXPECT_EQ(walk.fault()->reason, c.reason);
    EXPECT_FALSE(walk.next());
    EXPECT_EQ(reads_held(), 0);
  }
}

}  // namespace
