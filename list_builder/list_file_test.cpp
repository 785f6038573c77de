/*
 * Checks the list file's functions against real files: the bytes of an event block, the way from
 * create_empty_list through append_event to title_list, and what happens when something else
 * stands in the way. The tests that write use the ListFile fixture, which gives each a folder of
 * its own and the list's path in it. The list is the only state the functions share, so a test can
 * also write it directly and then title it.
 */
#include "list_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "read_file.h"

namespace fs = std::filesystem;

namespace {

// Fills the times in the order in which event_block prints them, in and out before the record
// pair. The texts must parse, as the results are dereferenced with no check.
EventTimes times_24(std::string_view in, std::string_view out, std::string_view rec_in,
                    std::string_view rec_out) {
  const FrameRate& rate = *frame_rate("24");
  return {*timecode_from_text(rate, in), *timecode_from_text(rate, out),
          *timecode_from_text(rate, rec_in), *timecode_from_text(rate, rec_out)};
}

class ListFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() /
        ("kestrune_list_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended before TearDown may have left this folder, and an old list in it would
    // change the results.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    list_ = list_file_location(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_, list_;
};

TEST(EventBlock, HasTheEventLineAndTheNameTwice) {
  EventTimes t = times_24("01:00:00:12", "01:00:09:12", "01:00:00:00", "01:00:09:00");
  EXPECT_EQ(event_block(1, "A001 C002.mov", t),
            "000001  A001 C002.mov V     C        01:00:00:12 01:00:09:12 01:00:00:00 "
            "01:00:09:00\r\n"
            "* FROM CLIP NAME: A001 C002.mov\r\n"
            "* SOURCE FILE: A001 C002.mov\r\n");
}

// The prefix is fixed and does not shrink as the clip number grows, so 9 gives six digits, 10
// seven and 100 eight.
TEST(EventBlock, TheEventNumberIsFiveZerosAndTheClipNumber) {
  EventTimes t = times_24("00:00:00:00", "00:00:01:00", "01:00:00:00", "01:00:01:00");
  EXPECT_TRUE(event_block(9, "a", t).starts_with("000009  a V"));
  EXPECT_TRUE(event_block(10, "a", t).starts_with("0000010  a V"));
  EXPECT_TRUE(event_block(100, "a", t).starts_with("00000100  a V"));
}

TEST_F(ListFile, OneClipGivesSevenLinesEndingInCrLf) {
  ASSERT_TRUE(create_empty_list(list_));
  EventTimes t = times_24("01:00:00:12", "01:00:09:12", "01:00:00:00", "01:00:09:00");
  ASSERT_TRUE(append_event(list_, event_block(1, "clip.mov", t)));
  // The empty title leaves "TITLE:" and its three spaces. The header takes the place of the empty
  // line that the first append_event began with, so the event follows it directly.
  ASSERT_TRUE(title_list(list_, "", false));
  EXPECT_EQ(read_file(list_),
            "\r\n"
            "TITLE:   \r\n"
            "FCM: NON-DROP FRAME\r\n"
            "\r\n"
            "000001  clip.mov V     C        01:00:00:12 01:00:09:12 01:00:00:00 01:00:09:00\r\n"
            "* FROM CLIP NAME: clip.mov\r\n"
            "* SOURCE FILE: clip.mov\r\n");
  // The list must be the only entry, as the rename takes the ".part" file away.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "the titled list was written beside the list and left there";
}

TEST_F(ListFile, EventsAreSeparatedByAnEmptyLine) {
  ASSERT_TRUE(create_empty_list(list_));
  EventTimes t = times_24("00:00:00:00", "00:00:01:00", "01:00:00:00", "01:00:01:00");
  ASSERT_TRUE(append_event(list_, event_block(1, "a", t)));
  ASSERT_TRUE(append_event(list_, event_block(2, "b", t)));
  ASSERT_TRUE(title_list(list_, "  Day 3  ", true));
  std::string content = read_file(list_);
  EXPECT_TRUE(content.starts_with("\r\nTITLE:     Day 3  \r\nFCM: DROP FRAME\r\n\r\n000001  a V"));
  // Block a ends with a line end and append_event puts another before block b, which makes the
  // empty line between them.
  EXPECT_NE(content.find("* SOURCE FILE: a\r\n\r\n000002  b V"), std::string::npos);
  EXPECT_TRUE(content.ends_with("* SOURCE FILE: b\r\n"));
}

TEST_F(ListFile, AListWithNoEventsIsTitledWithTheHeaderAlone) {
  // The list has no bytes at all here, not even the empty first line, and the header must still
  // come out whole.
  ASSERT_TRUE(create_empty_list(list_));
  ASSERT_TRUE(title_list(list_, "empty", false));
  EXPECT_EQ(read_file(list_), "\r\nTITLE:   empty\r\nFCM: NON-DROP FRAME\r\n\r\n");
}

TEST_F(ListFile, TitlingReadsAnyLineEndAndWritesCrLf) {
  const std::string header = "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n\r\n";
  // The list is read in pieces of 64 KiB: this CR LF straddles the first two.
  const std::string long_line(65534, 'a');
  // The first line of `list` is dropped whatever it holds, and a last line without a line end gets
  // one. In the long cases 1 + 65,534 bytes come before the CR, which so ends the first piece;
  // whether it stands alone depends on the next piece's first byte.
  struct Case {
    std::string list, titled;
  } cases[] = {
      {"\nline one\rline two\r\nline three\n", "line one\r\nline two\r\nline three\r\n"},
      {"\r\n\r\n\n\r", "\r\n\r\n\r\n"},
      {"\nno line end", "no line end\r\n"},
      {"a first line that is not empty\nrest\n", "rest\r\n"},
      {"\n" + long_line + "\r\nb\r\n", long_line + "\r\nb\r\n"},
      {"\n" + long_line + "\rb\r", long_line + "\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    // Opening cuts the list titled in the case before, and the temporary stream closes with the
    // statement, so title_list reads just this case's bytes.
    std::ofstream(list_, std::ios::binary) << c.list;
    ASSERT_TRUE(title_list(list_, "x", false));
    EXPECT_EQ(read_file(list_), header + c.titled) << c.list.substr(0, 40);
  }
}

TEST_F(ListFile, CreatingEmptyCutsAnOldList) {
  std::ofstream(list_, std::ios::binary) << "old list";
  // Shows that the old list was really there before the cut.
  ASSERT_TRUE(list_file_exists(list_));
  ASSERT_TRUE(create_empty_list(list_));
  EXPECT_EQ(read_file(list_), "");
}

TEST_F(ListFile, AFolderAtTheListsPlaceIsNoListAndCannotBeWritten) {
  fs::create_directory(list_);
  EXPECT_FALSE(list_file_exists(list_));
  auto created = create_empty_list(list_);
  ASSERT_FALSE(created);
  // The folder's name has "kestrune_list_" in it, so "kestrune.edl" can only come from the list's
  // own path in the error.
  EXPECT_NE(created.error().find("kestrune.edl"), std::string::npos) << created.error();
}

TEST_F(ListFile, AFailedTitlingLeavesTheListAsItWas) {
  ASSERT_TRUE(create_empty_list(list_));
  EventTimes t = times_24("00:00:00:00", "00:00:01:00", "01:00:00:00", "01:00:01:00");
  ASSERT_TRUE(append_event(list_, event_block(1, "a", t)));
  std::string before = read_file(list_);
  // A folder where the titled list would be written makes the titling fail.
  fs::path part = list_;
  part += ".part";
  // The output stream cannot open a folder, so title_list fails before its rename and the list,
  // opened only for reading, keeps its bytes.
  fs::create_directory(part);
  EXPECT_FALSE(title_list(list_, "x", false));
  EXPECT_EQ(read_file(list_), before);
}

}  // namespace
