/*
 * Checks how a list is built, titled, put in place and swept up after, with real files in a
 * temporary folder. The plain tests call event_block alone; the fixture's tests each get a folder
 * of their own and the list's path in it. The usual path is ListDraft::begin, then append_event or
 * append, then title with what stood at the list's place, after which the bytes found there are
 * compared. Other tests put files, links and folders at names the code works with and check that
 * what is not its own stays. One test forks a child to stand for a killed run, so a POSIX system
 * is needed.
 */
#include "list_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "read_file.h"

namespace fs = std::filesystem;

namespace {

// The four times come in the order the event line prints them: source in, source out, record in,
// record out. The results are dereferenced unchecked, so the texts must be valid timecodes at rate
// 24.
EventTimes times_24(std::string_view in, std::string_view out, std::string_view rec_in,
                    std::string_view rec_out) {
  const FrameRate& rate = *frame_rate("24");
  return {*timecode_from_text(rate, in), *timecode_from_text(rate, out),
          *timecode_from_text(rate, rec_in), *timecode_from_text(rate, rec_out)};
}

// The folder's name joins the process number and the test's name, so test processes running side
// by side do not meet in one folder.
class ListFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("kestrune_list_" + std::to_string(::getpid()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A test process that died before TearDown may have left a folder under the same number; its
    // files would upset the tests that count what is in the folder.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // This only joins the path and creates nothing, so a test starts with no list unless it writes
    // one.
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

// The zeros are a fixed prefix, not padding to a width, so the number grows longer with the clip:
// 9 gives six digits, 10 seven and 100 eight.
TEST(EventBlock, TheEventNumberIsFiveZerosAndTheClipNumber) {
  EventTimes t = times_24("00:00:00:00", "00:00:01:00", "01:00:00:00", "01:00:01:00");
  EXPECT_TRUE(event_block(9, "a", t).starts_with("000009  a V"));
  EXPECT_TRUE(event_block(10, "a", t).starts_with("0000010  a V"));
  EXPECT_TRUE(event_block(100, "a", t).starts_with("00000100  a V"));
}

// Seven lines are the empty first line, the title, the frame count mode, an empty line and the
// event's three. The draft's own first line, the mark, must not be among them: the line end that
// append_event writes before the block closes it, and titling drops it.
TEST_F(ListFile, OneClipGivesSevenLinesEndingInCrLf) {
  auto draft = ListDraft::begin(list_);
  ASSERT_TRUE(draft) << draft.error();
  EventTimes t = times_24("01:00:00:12", "01:00:09:12", "01:00:00:00", "01:00:09:00");
  ASSERT_TRUE(draft->append_event(event_block(1, "clip.mov", t), t.recTCIN.number));
  EXPECT_FALSE(fs::exists(list_)) << "the list appears only once it is titled";
  auto placed = draft->title("", false, ListPlace{});
  ASSERT_TRUE(placed) << placed.error();
  EXPECT_EQ(placed->path, list_);
  EXPECT_EQ(read_file(list_),
            "\r\n"
            "TITLE:   \r\n"
            "FCM: NON-DROP FRAME\r\n"
            "\r\n"
            "000001  clip.mov V     C        01:00:00:12 01:00:09:12 01:00:00:00 01:00:09:00\r\n"
            "* FROM CLIP NAME: clip.mov\r\n"
            "* SOURCE FILE: clip.mov\r\n");
  // The one entry left is the list itself: the titled file became it by the rename, and title
  // removes the events afterwards. Anything the lock made in the folder would be counted too.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "a file of the run's own was left beside the list";
}

// A block ends in CR LF and append_event writes another before the next one, which makes the empty
// line. Both events share a record in, which does not count as out of order, so they are copied as
// they stand. The title is not trimmed: three spaces of the header and two of the title make five
// before "Day". The frame count mode follows the flag, not the rate of the times.
TEST_F(ListFile, EventsAreSeparatedByAnEmptyLine) {
  auto draft = ListDraft::begin(list_);
  ASSERT_TRUE(draft);
  EventTimes t = times_24("00:00:00:00", "00:00:01:00", "01:00:00:00", "01:00:01:00");
  ASSERT_TRUE(draft->append_event(event_block(1, "a", t), t.recTCIN.number));
  ASSERT_TRUE(draft->append_event(event_block(2, "b", t), t.recTCIN.number));
  ASSERT_TRUE(draft->title("  Day 3  ", true, ListPlace{}));
  std::string content = read_file(list_);
  EXPECT_TRUE(content.starts_with("\r\nTITLE:     Day 3  \r\nFCM: DROP FRAME\r\n\r\n000001  a V"));
  EXPECT_NE(content.find("* SOURCE FILE: a\r\n\r\n000002  b V"), std::string::npos);
  EXPECT_TRUE(content.ends_with("* SOURCE FILE: b\r\n"));
}

// The third event's record in lies before the second's, which makes title sort the blocks and copy
// them one by one instead of copying the draft in one stretch. The last event ends with the record
// day and must show 24:00:00:00, not 00:00:00:00.
TEST_F(ListFile, TitlingPutsTheEventsInRecordOrderEachWithItsOwnNumber) {
  auto draft = ListDraft::begin(list_);
  ASSERT_TRUE(draft);
  // Walk order: clip 1 in hour 1, clip 2 in hour 2, clip 24 after clip 1, and a last clip at
  // the end of the day, whose record out is the day's end.
  const EventTimes events[] = {
      times_24("00:00:00:00", "00:00:10:00", "01:00:00:00", "01:00:10:00"),
      times_24("00:00:00:00", "00:00:10:00", "02:00:00:00", "02:00:10:00"),
      times_24("00:00:00:00", "00:00:10:00", "01:00:10:00", "01:00:20:00"),
      times_24("00:00:00:00", "00:00:10:00", "23:59:50:00", "24:00:00:00")};
  // The number is part of the block's text and is never renumbered, so the titled list runs 1, 24,
  // 2, 25.
  const int numbers[] = {1, 2, 24, 25};
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(
        draft->append_event(event_block(numbers[i], "c" + std::to_string(numbers[i]), events[i]),
                            events[i].recTCIN.number));
  ASSERT_TRUE(draft->title("x", false, ListPlace{}));
  auto event = [](std::string_view number, std::string_view name, std::string_view record) {
    return std::string(number) + "  " + std::string(name) +
           " V     C        00:00:00:00 00:00:10:00 " + std::string(record) +
           "\r\n* FROM CLIP NAME: " + std::string(name) +
           "\r\n* SOURCE FILE: " + std::string(name) + "\r\n";
  };
  // Line ends stand between the events only. The one put before the first block closes the first
  // line, which is dropped, and the header brings its own empty line.
  EXPECT_EQ(read_file(list_), "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n\r\n" +
                                  event("000001", "c1", "01:00:00:00 01:00:10:00") + "\r\n" +
                                  event("0000024", "c24", "01:00:10:00 01:00:20:00") + "\r\n" +
                                  event("000002", "c2", "02:00:00:00 02:00:10:00") + "\r\n" +
                                  event("0000025", "c25", "23:59:50:00 24:00:00:00"));
}

// The draft holds the mark alone, with no line end after it, so the copy drops everything and must
// not add a line end for an open last line.
TEST_F(ListFile, AListWithNoEventsIsTitledWithTheHeaderAlone) {
  auto draft = ListDraft::begin(list_);
  ASSERT_TRUE(draft);
  ASSERT_TRUE(draft->title("empty", false, ListPlace{}));
  EXPECT_EQ(read_file(list_), "\r\nTITLE:   empty\r\nFCM: NON-DROP FRAME\r\n\r\n");
}

// The bytes of a case are appended straight after the mark, so whatever comes before their first
// line end belongs to the mark's line and is dropped with it. In the second case CR LF, CR LF, LF,
// CR are four line ends; the first closes the mark's line and three empty lines remain.
TEST_F(ListFile, TitlingReadsAnyLineEndAndWritesCrLf) {
  const std::string header = "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n\r\n";
  // The list is read in pieces of 64 KiB: this CR LF straddles the first two.
  const std::string long_line(65534, 'a');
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
    // The empty ListPlace says that no list stood there. A list left from the round before would
    // be taken for another run's, and this one would go to "kestrune (2).edl".
    fs::remove(list_);
    auto draft = ListDraft::begin(list_);
    ASSERT_TRUE(draft);
    ASSERT_TRUE(draft->append(c.list));
    ASSERT_TRUE(draft->title("x", false, ListPlace{}));
    // Only the first 40 characters are shown on a failure, as some cases hold more than 64 KiB.
    EXPECT_EQ(read_file(list_), header + c.titled) << c.list.substr(0, 40);
  }
}

// The stamp in `seen` still matches the file when title looks again, and that match is what allows
// the earlier list to be replaced rather than kept.
TEST_F(ListFile, AnEarlierListStaysWholeUntilTheNewOneTakesItsPlace) {
  std::ofstream(list_, std::ios::binary) << "an earlier list";
  auto seen = look_at_list_place(list_);
  ASSERT_TRUE(seen);
  ASSERT_TRUE(seen->earlier);
  auto draft = ListDraft::begin(list_);
  ASSERT_TRUE(draft);
  ASSERT_TRUE(draft->append_event("event\r\n", 1));
  EXPECT_EQ(read_file(list_), "an earlier list");
  auto placed = draft->title("x", false, *seen);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->path, list_);
  // After a successful title, discard must leave the titled file alone, as it is now the user's
  // list.
  draft->discard();
  EXPECT_EQ(read_file(list_), "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n\r\nevent\r\n");
}

// The one entry left is the earlier list; both the events and the titled file, made at begin, must
// be gone.
TEST_F(ListFile, ADiscardedDraftLeavesNothingBehind) {
  std::ofstream(list_, std::ios::binary) << "an earlier list";
  auto draft = ListDraft::begin(list_);
  ASSERT_TRUE(draft);
  ASSERT_TRUE(draft->append_event("event\r\n", 1));
  draft->discard();
  EXPECT_EQ(read_file(list_), "an earlier list");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// With no earlier list, a file now standing there is enough to send this run's list beside it.
// With one, the stamps must differ, and here they do by size at least: 15 bytes before, 20 after.
TEST_F(ListFile, AListPutThereByAnotherRunIsKeptAndThisOneGoesBesideIt) {
  struct Case {
    const char* what;
    bool earlier;  // a list stood there when this run began
  };
  for (Case c : {Case{"no earlier list", false}, Case{"an earlier list", true}}) {
    SCOPED_TRACE(c.what);
    // The round before leaves three lists in the folder, which would change the numbers tried in
    // this one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (c.earlier) std::ofstream(list_, std::ios::binary) << "an earlier list";
    // Taken before the other run's list arrives; a later look would match that list's stamp and
    // let title replace it.
    ListPlace seen = *look_at_list_place(list_);
    auto mine = ListDraft::begin(list_);
    ASSERT_TRUE(mine);
    // The other run finishes first: its list is renamed over the place.
    fs::path other_list = folder_ / "other.edl";
    std::ofstream(other_list, std::ios::binary) << "the other run's list";
    fs::rename(other_list, list_);
    // Numbering starts at 2, so this name forces a second try, and the rename must fail on it
    // rather than replace it.
    std::ofstream(folder_ / "kestrune (2).edl", std::ios::binary) << "taken";
    auto placed = mine->title("mine", false, seen);
    ASSERT_TRUE(placed) << placed.error();
    EXPECT_EQ(placed->path, folder_ / "kestrune (3).edl");
    EXPECT_EQ(read_file(list_), "the other run's list");
    EXPECT_EQ(read_file(folder_ / "kestrune (2).edl"), "taken");
    EXPECT_TRUE(read_file(placed->path).starts_with("\r\nTITLE:   mine\r\n"));
  }
}

// The link's target does not exist, yet the place must not pass for empty: the link itself is what
// counts, not what it points to.
TEST_F(ListFile, WhatIsNoRegularFileAtTheListsPlaceIsInTheWay) {
  fs::create_directory(list_);
  auto seen = look_at_list_place(list_);
  ASSERT_FALSE(seen);
  EXPECT_EQ(seen.error(), list_.string() + ": a folder is in the way there");
  EXPECT_TRUE(names_what_is_in_the_way(seen.error()));
  fs::remove(list_);
  fs::create_symlink(folder_ / "target", list_);
  seen = look_at_list_place(list_);
  ASSERT_FALSE(seen);
  EXPECT_EQ(seen.error(), list_.string() + ": a link is in the way there");
}

// The place was empty when the run began, so only the second look, made under the lock just before
// the rename, can find the link.
TEST_F(ListFile, ALinkPutAtTheListsPlaceDuringTheRunIsNeverReplaced) {
  auto draft = ListDraft::begin(list_);
  ASSERT_TRUE(draft);
  std::ofstream(folder_ / "target", std::ios::binary) << "someone's file";
  fs::create_symlink(folder_ / "target", list_);
  auto placed = draft->title("x", false, ListPlace{});
  ASSERT_FALSE(placed);
  EXPECT_TRUE(names_what_is_in_the_way(placed.error())) << placed.error();
  EXPECT_TRUE(fs::is_symlink(list_));
  EXPECT_EQ(read_file(folder_ / "target"), "someone's file");
}

// The child ends by _exit, so the draft's destructor, discard and the fixture's TearDown do not
// run in it, and its two files stay behind. Its exit status tells the parent whether the draft was
// really made.
TEST_F(ListFile, OnlyKestrunesOwnLeftoversOfEndedRunsAreRemoved) {
  // What a killed run left: its events and titled list, which nobody holds any more.
  pid_t killed = fork();
  if (killed == 0) {
    auto draft = ListDraft::begin(list_);
    _exit(draft && draft->append_event("half a list\r\n", 1) ? 0 : 1);
  }
  int status = 0;
  // The child must have ended before the sweep, as a file still held by a live process is not
  // taken for a leftover.
  ASSERT_EQ(waitpid(killed, &status, 0), killed);
  ASSERT_EQ(status, 0);
  // A run's file names carry its process number, here the child's, so they differ from those of
  // `running` below.
  const std::string left = list_.string() + "." + std::to_string(killed);
  ASSERT_TRUE(fs::exists(left + ".kestrune-draft"));
  ASSERT_TRUE(fs::exists(left + ".kestrune-titled"));
  auto running = ListDraft::begin(list_);
  ASSERT_TRUE(running);
  ASSERT_TRUE(running->append_event("event\r\n", 1));
  // Things at names like a run's that are not Kestrune's drafts: the user's files (one with a
  // run's very name), a link, a folder, a titled list whose events are not there.
  const fs::path link = folder_ / "kestrune.edl.999999998.kestrune-draft";
  std::ofstream(folder_ / "target") << "someone's file";
  fs::create_symlink(folder_ / "target", link);
  // The first two names end in no kind that a run uses. The last two have a run's form, but
  // "notes" is neither the mark nor zero bytes, so their content alone keeps them.
  const std::vector<fs::path> users = {folder_ / "kestrune.edl.123.part",
                                       folder_ / "kestrune.edl.123.titled",
                                       folder_ / "kestrune.edl.999999999.kestrune-draft",
                                       folder_ / "kestrune.edl.999999996.kestrune-titled"};
  for (const fs::path& user : users) std::ofstream(user) << "notes";
  fs::create_directory(folder_ / "kestrune.edl.999999997.kestrune-draft");
  remove_leftovers(list_);
  EXPECT_FALSE(fs::exists(left + ".kestrune-draft"));
  EXPECT_FALSE(fs::exists(left + ".kestrune-titled"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_directory(folder_ / "kestrune.edl.999999997.kestrune-draft"));
  for (const fs::path& user : users) EXPECT_EQ(read_file(user), "notes") << user;
  // The running run's own draft is untouched and still titles.
  ASSERT_TRUE(running->title("x", false, ListPlace{}));
  EXPECT_EQ(read_file(list_), "\r\nTITLE:   x\r\nFCM: NON-DROP FRAME\r\n\r\nevent\r\n");
}

// A power cut leaves a run's files with their sizes but not their bytes: nothing, or zeros. Those
// go too; what holds anything else stays, and so does a file a running run holds before its mark.
TEST_F(ListFile, WhatAPowerCutLeftOfARunsFilesIsRemoved) {
  // Longer than the mark, so the mark check reads its full length and fails on the content, not on
  // a short read.
  const std::string zeros(3000, '\0');
  const std::vector<std::pair<fs::path, std::string>> left = {
      {folder_ / "kestrune.edl.4001.kestrune-draft", zeros},
      {folder_ / "kestrune.edl.4001.kestrune-titled", ""},
      {folder_ / "kestrune.edl.4002-3.kestrune-draft", ""},
      {folder_ / "kestrune.edl.4003.kestrune-titled", zeros},
  };
  // The first three fail by name, whatever they hold: a wrong kind, no number at all, and a number
  // that is not digits only. The last two have a run's names but hold a byte that is not zero, in
  // one case after 3000 zeros, in the other a single space.
  const std::vector<std::pair<fs::path, std::string>> users = {
      {folder_ / "kestrune.edl.123.part", zeros},
      {folder_ / "kestrune.edl.kestrune-draft", ""},
      {folder_ / "kestrune.edl.12x.kestrune-titled", ""},
      {folder_ / "kestrune.edl.4004.kestrune-draft", zeros + "notes"},
      {folder_ / "kestrune.edl.4005.kestrune-titled", std::string(1, '\0') + " "},
  };
  for (const auto& [path, bytes] : left) std::ofstream(path, std::ios::binary) << bytes;
  for (const auto& [path, bytes] : users) std::ofstream(path, std::ios::binary) << bytes;
  // A running run's draft, made and held, its mark not yet written.
  auto held = ExclusiveFile::create(folder_ / "kestrune.edl.4006.kestrune-draft");
  ASSERT_TRUE(held) << held.error();
  // `held` is as empty as the 4002-3 draft that goes, so only the open hold keeps it; it must stay
  // alive across this call.
  remove_leftovers(list_);
  for (const auto& [path, bytes] : left) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& [path, bytes] : users) EXPECT_EQ(read_file(path), bytes) << path;
  EXPECT_TRUE(fs::exists(held->path()));
}

}  // namespace
