/*
 * Checks the sentences of the walk's notices word for word. Where a summary is needed, small
 * helpers build it mostly through the count functions, so a case tests the tallying and the
 * wording together; the lists of passed-over entries are filled in by hand. The cases stand in
 * tables, and EXPECT_EQ lets the rest of a table run after one fails.
 */
#include "walk_notices.h"

#include <gtest/gtest.h>

namespace {

const std::string kRemedy = "Run the setup again.";
// Held without quotes; the expected lines add them, as the code under test does.
const std::string kSaid = "Can't locate Image/ExifTool/QuickTime.pm in @INC";

// A walk of `files` files on which ExifTool ended without answering with each of `said`.
WalkSummary walk(std::int64_t files, std::int64_t clips, const std::vector<std::string>& said) {
  // `files` and `clips` are taken as given and not checked against `said`, so a case must choose
  // numbers that fit together.
  WalkSummary summary;
  summary.files = files;
  summary.clips = clips;
  // Order matters: the first words are the ones kept, and the later ones are compared with them.
  for (const std::string& words : said) count_exiftool_stop(words, summary);
  // Each stop also leaves one file unread.
  summary.unread_files = static_cast<std::int64_t>(said.size());
  return summary;
}

// ExifTool itself is blamed only where it ended alike on several files, or on the only one.
TEST(DamagedExifTool, IsToldWhenExifToolEndedAlikeOnTheFiles) {
  // The words appear once, though both files gave them.
  const std::string two_alike =
      "ExifTool itself looks damaged, not your files: it ended without "
      "answering on 2 files, saying \"" +
      kSaid + "\". " + kRemedy;
  // The cases cover both ways to reach the threshold, two stops or the only file, and then what
  // keeps the line away: a single stop among four files, differing words, words against silence,
  // and no stop at all.
  struct Case {
    const char* what;
    WalkSummary summary;
    std::string line;
  } cases[] = {
      {"two alike among others", walk(5, 3, {kSaid, kSaid}), two_alike},
      {"the only file", walk(1, 0, {kSaid}),
       "ExifTool itself looks damaged, not your files: it ended without answering on 1 file, "
       "saying \"" +
           kSaid + "\". " + kRemedy},
      {"alike without a word", walk(2, 0, {"", ""}),
       "ExifTool itself looks damaged, not your files: it ended without answering on 2 files. " +
           kRemedy},
      {"one of several files", walk(4, 3, {kSaid}), ""},
      {"in other words", walk(3, 1, {kSaid, "Out of memory!"}), ""},
      {"in words and without", walk(3, 1, {kSaid, ""}), ""},
      {"never", walk(3, 3, {}), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(damaged_exiftool_line(c.summary, kRemedy), c.line) << c.what;
}

TEST(NoClipRead, BlamesExifToolRatherThanTheFilesWhenItLooksDamaged) {
  // The part that is the same whichever advice follows.
  const std::string start =
      "Kestrune could not read any of the 2 files in \"/clips\" as a clip, so it made no list and "
      "an earlier list is as it was. ";
  // The ending comes from damaged_exiftool_line itself, whose wording the test above fixes, so
  // this one checks only that it is chosen.
  EXPECT_EQ(no_clip_read_line("/clips", walk(2, 0, {kSaid, kSaid}), kRemedy),
            start + damaged_exiftool_line(walk(2, 0, {kSaid, kSaid}), kRemedy));
  // The two messages differ, so the damage line is empty and the advice falls back to the files.
  EXPECT_EQ(no_clip_read_line("/clips", walk(2, 0, {kSaid, "Out of memory!"}), kRemedy),
            start + "Check the files named above, then run Kestrune again.");
}

TEST(PassedOver, NamesLinksAndWhatIsNoFileInOneLine) {
  // Left as constructed: with nothing passed over, the line must be empty.
  PassedOver none;
  PassedOver links;
  links.links = {"DAY2", "B/old"};
  // As many as the names, so the last name is joined by "and".
  links.link_count = 2;
  PassedOver many = links;
  // Two names kept of five, so the text ends in "and 3 more" and both names are parted by a comma.
  many.link_count = 5;
  many.others = {"pipe"};
  many.other_count = 1;
  // Entries without links: the sentence must start with them and carry no leading ", and".
  PassedOver one_other;
  one_other.others = {"a", "b"};
  one_other.other_count = 2;
  struct Case {
    PassedOver passed;
    std::string line;
  } cases[] = {
      {none, ""},
      {links,
       "Not in the list: 2 links to folders, which Kestrune does not follow (\"DAY2\" and "
       "\"B/old\")."},
      {many,
       "Not in the list: 5 links to folders, which Kestrune does not follow (\"DAY2\", "
       "\"B/old\" and 3 more), and 1 entry that is no file, such as a FIFO or a device "
       "(\"pipe\")."},
      {one_other,
       "Not in the list: 2 entries that are no files, such as a FIFO or a device (\"a\" and "
       "\"b\")."},
  };
  for (const Case& c : cases) EXPECT_EQ(passed_over_line(c.passed), c.line);
}

// The placing lines, for clips counted as the walk takes them: the number, the length in
// seconds, where the day put each (its hour and minute, or nothing), at 25 fps.
TEST(PlacingLines, SayHowTheClipsWerePlacedAndWhichFoundNoRoom) {
  const FrameRate& rate = *frame_rate("25");
  // `at` is given by the table, not worked out from the lengths before it, so a case states
  // outright which clips found no room.
  struct Clip {
    std::int64_t seconds;
    std::optional<std::pair<int, int>> at;
  };
  auto lines_of = [&](const std::vector<Clip>& clips) {
    WalkSummary summary;
    summary.files = static_cast<std::int64_t>(clips.size());
    for (const Clip& c : clips) {
      // Raised before count_place, which reads it as the number of this clip.
      ++summary.clips;
      // The home hours run from 1 to 23 and then start again: clip 1 gets 1 * 90000 + 1, which is
      // 01:00:00:00 at 25 fps, and clip 24 would get the same.
      const Timecode home{&rate, ((summary.clips - 1) % 23 + 1) * 90000 + 1};
      std::optional<EventTimes> placed;
      if (c.at) {
        // A minute is 1500 frames at 25 fps. {2, 30} gives 150 * 1500 + 1 = 225001, which reads
        // 02:30:00:00.
        const Timecode in{&rate, (c.at->first * 60 + c.at->second) * 1500 + 1};
        placed = EventTimes{
            in, {&rate, in.number + c.seconds * 25}, in, {&rate, in.number + c.seconds * 25}};
      }
      // The name is passed in quotes because count_place takes it as it is to be shown.
      count_place(placed, home, c.seconds * 25, "\"" + std::to_string(summary.clips) + ".mov\"",
                  summary);
    }
    return after_walk_lines(summary);
  };
  // In "one pushed", 5400 seconds from 01:00 last until 02:30, so clip 2 misses its home at 02:00
  // while clip 3 still starts at 03:00. In "no room for two", 82000 seconds from 01:00 end at
  // 23:46:40, which leaves 800 seconds, too few for an hour.
  struct Case {
    const char* what;
    std::vector<Clip> clips;
    std::vector<std::string> lines;
  } cases[] = {
      {"every clip at its hour", {{60, {{1, 0}}}, {60, {{2, 0}}}}, {}},
      {"one pushed",
       {{5400, {{1, 0}}}, {60, {{2, 30}}}, {60, {{3, 0}}}},
       {"The list has 3 clips: a clip longer than an hour fills the start of the next clip's "
        "hour, so clip 2 (\"2.mov\") starts after it, at 02:30:00:00."}},
      {"no room for two",
       {{82000, {{1, 0}}}, {3600, std::nullopt}, {7200, std::nullopt}},
       {"The list's record side is full: its one day, from 01:00:00:00 to 24:00:00:00, has no "
        "room for \"2.mov\" (clip 2, 01:00:00:00 long), \"3.mov\" (clip 3, 02:00:00:00 long), "
        "so they have no event. List the folder in parts of less than 23 hours of clips each."}},
      // Named up to eight, then counted.
      {"no room for ten",
       {{82000, {{1, 0}}},
        {60, std::nullopt},
        {60, std::nullopt},
        {60, std::nullopt},
        {60, std::nullopt},
        {60, std::nullopt},
        {60, std::nullopt},
        {60, std::nullopt},
        {60, std::nullopt},
        {60, std::nullopt},
        {60, std::nullopt}},
       {"The list's record side is full: its one day, from 01:00:00:00 to 24:00:00:00, has no "
        "room for \"2.mov\" (clip 2, 00:01:00:00 long), \"3.mov\" (clip 3, 00:01:00:00 long), "
        "\"4.mov\" (clip 4, 00:01:00:00 long), \"5.mov\" (clip 5, 00:01:00:00 long), \"6.mov\" "
        "(clip 6, 00:01:00:00 long), \"7.mov\" (clip 7, 00:01:00:00 long), \"8.mov\" (clip 8, "
        "00:01:00:00 long), \"9.mov\" (clip 9, 00:01:00:00 long) and 2 more, so they have no "
        "event. List the folder in parts of less than 23 hours of clips each."}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.clips), c.lines) << c.what;
}

// Clips left out only for the handles end the run with the handles that would keep the longest.
TEST(HandlesTooLong, NamesTheLongestClipAndTheMostHandlesItTakes) {
  // Feeds the clips in the order given, so a case can choose where the longest one stands.
  const auto summary = [](std::vector<std::pair<const char*, std::int64_t>> clips,
                          std::int64_t unread) {
    WalkSummary s;
    for (const auto& [name, frames] : clips) {
      // Of the timing, count_too_short uses only the frames.
      ClipTiming timing;
      timing.issue = ClipIssue::too_short;
      timing.frames = frames;
      count_too_short(timing, name, s);
    }
    s.unread_files = unread;
    return s;
  };
  // Starts with a space because it follows the comma after "both ends".
  const std::string made_none = " so Kestrune made no list and an earlier list is as it was. ";
  // The longest clip in the middle shows that neither the first nor the last simply wins. The
  // advice follows from its length: 192 frames allow 95 handles, 3 allow 1, and 1 allows 0, which
  // is still worth saying, while 0 frames give no line.
  struct Case {
    const char* what;
    WalkSummary summary;
    std::string line;
  } cases[] = {
      {"three, the longest in the middle",
       summary({{"a.mov", 108}, {"c.mov", 192}, {"b.mov", 150}}, 0),
       "The 3 clips in \"/card\" are all too short for 120 frame handles at both ends," +
           made_none +
           "The longest, \"c.mov\", has 192 frames: run Kestrune again with at most 95 "
           "frame handles."},
      {"one, beside files that could not be read", summary({{"a.mov", 3}}, 2),
       "The one clip in \"/card\" is too short for 120 frame handles at both ends," + made_none +
           "It has 3 frames: run Kestrune again with at most 1 frame handle. The other files left "
           "out are named above."},
      {"a clip of one frame keeps it without handles", summary({{"a.mov", 1}}, 0),
       "The one clip in \"/card\" is too short for 120 frame handles at both ends," + made_none +
           "It has 1 frame: run Kestrune again with at most 0 frame handles."},
      {"no frames to keep", summary({{"a.mov", 0}}, 0), ""},
      {"none too short", summary({}, 2), ""},
  };
  // "120" is only repeated in the text; the advised number comes from the clip's frames.
  for (const Case& c : cases)
    EXPECT_EQ(handles_too_long_line("/card", c.summary, "120"), c.line) << c.what;
}

}  // namespace
