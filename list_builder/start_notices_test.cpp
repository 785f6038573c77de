/*
 * Checks the sentences that tell a user where clips' start timecodes came from and which clips
 * count frames differently from the list. Each case builds clip timings by hand, runs them through
 * count_clip_start into one summary, and compares the output of start_lines with the expected text
 * word for word. Any change to wording, order or plurals therefore has to be made here too. The
 * first test leaves out the clips' own counting and looks at sources; the second takes its starts
 * from XMP alone and looks at counting.
 */
#include "start_notices.h"

#include <gtest/gtest.h>

namespace {

// The text must name a rate that frame_rate knows, since its result is dereferenced as it comes.
const FrameRate& rate(std::string_view text) {
  return *frame_rate(text);
}

// A clip timed from `from`, starting at 14:40:00 in `counting` where it gives one.
ClipTiming timed(StartFrom from, std::optional<Counting> counting = std::nullopt) {
  ClipTiming timing;
  timing.from = from;
  // 14:40:00 is 52,800 seconds, multiplied by the whole fps: 1,320,000 frames at 25 and 1,584,000
  // at 30. Without a counting, file_start stays unset and the clip has only a source.
  if (counting) timing.file_start = ClipStart{(14 * 60 + 40) * 60 * counting->fps, *counting};
  return timing;
}

std::vector<std::string> lines_of(const std::vector<ClipTiming>& clips, const FrameRate& list) {
  StartSummary summary;
  // Clips are numbered from 1 in the order given, so the names in the expected sentences show
  // which clip of a case was picked.
  int n = 0;
  for (const ClipTiming& clip : clips)
    count_clip_start(clip, list, "C" + std::to_string(++n) + ".mov", summary);
  return start_lines(summary, list);
}

TEST(StartNotices, SayInOneLineWhereTheStartsCameFromMostFirst) {
  // These have no file_start, so no sentence about differing rates can join the expected ones. The
  // clip timed from nothing is left out of the total: five clips in the second case give "Timed 4
  // clips".
  const ClipTiming xmp = timed(StartFrom::xmp), mxf = timed(StartFrom::mxf),
                   track = timed(StartFrom::timecode_track), none = timed(StartFrom::nothing);
  struct Case {
    const char* what;
    std::vector<ClipTiming> clips;
    std::vector<std::string> lines;
  } cases[] = {
      {"all by XMP, as cameras write them", {xmp, xmp}, {}},
      {"most by their tracks, ties in a fixed order",
       {xmp, track, mxf, track, none},
       {"Timed 4 clips: 2 by QuickTime timecode tracks, 1 by an XMP start timecode, 1 by MXF."}},
      {"one clip", {track}, {"Timed 1 clip: 1 by a QuickTime timecode track."}},
      {"every source",
       {timed(StartFrom::sony), timed(StartFrom::avchd), timed(StartFrom::avchd),
        timed(StartFrom::time_reference), timed(StartFrom::time_reference)},
       {"Timed 5 clips: 2 by AVCHD timecodes, 2 by Broadcast WAV time references, 1 by Sony "
        "XML."}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.clips, rate("25")), c.lines) << c.what;
}

TEST(StartNotices, NameTheClipsWhoseCountingTheListDoesNotShare) {
  const Counting c25 = counting_of_rate(rate("25"));
  const Counting c5994 = counting_of_rate(rate("59.94"));
  // Written out because the list rate 29.97 is drop frame. Both count 30 frames to a second, so
  // only the labels differ: up to 14:40 drop frame skips 2 numbers in 792 of 880 minutes, 1,584 in
  // all or 52 seconds and 24 frames, which makes 14:40:00:00 read 14:40:52;24.
  const Counting c2997ndf{30, false, {30000, 1001}};
  const Counting c2997df = counting_of_rate(rate("29.97"));
  // Shares its 24 frames a second with a 24 list, so the first case expects silence although the
  // clips run slightly slower.
  const Counting c2398 = counting_of_rate(rate("23.98"));
  const auto own = [](const Counting& c) { return timed(StartFrom::xmp, c); };
  struct Case {
    const char* what;
    std::vector<ClipTiming> clips;
    const char* list;
    // The advice to choose a letter comes last, and only when more than half of all clips share a
    // rate. Clips without a known counting are part of that total, so 3 of 5 is enough and 1 of 2
    // is not.
    std::vector<std::string> lines;
  } cases[] = {
      {"23.976 in a 24 list counts alike", {own(c2398), own(c2398), own(c2398)}, "24", {}},
      {"the list's own counting", {own(c25)}, "25", {}},
      {"59.94 in a 23.98 list is moved",
       {own(c5994), timed(StartFrom::xmp)},
       "23.98",
       {"1 clip runs at 59.94 fps drop frame, and the list at 23.98: \"C1.mov\". Its event was "
        "moved to the frames nearest the same moments, so its source timecodes are not the clip's "
        "own."}},
      {"drop frame alone differs: the same frames, the list's labels",
       {own(c2997ndf), own(c2997ndf), timed(StartFrom::xmp), timed(StartFrom::xmp)},
       "29.97",
       {"2 clips run at 29.97 fps non-drop, and the list at 29.97 drop frame: \"C1.mov\" and "
        "\"C2.mov\". Their frames are the clips' own, written as the list's labels: 14:40:00:00 of "
        "\"C1.mov\" is 14:40:52;24 in the list."}},
      {"more than half at one rate gets its letter",
       {own(c2997df), own(c25), own(c25), own(c25), timed(StartFrom::xmp)},
       "23.98",
       {"1 clip runs at 29.97 fps drop frame, and the list at 23.98: \"C1.mov\". Its event was "
        "moved to the frames nearest the same moments, so its source timecodes are not the clip's "
        "own.",
        "3 clips run at 25 fps, and the list at 23.98: \"C2.mov\", \"C3.mov\" and \"C4.mov\". "
        "Their events were moved to the frames nearest the same moments, so their source "
        "timecodes are not the clips' own.",
        "Most of the clips, 3 of 5, run at 25 fps: choosing C. 25 in the menu keeps their own "
        "timecodes."}},
      {"29.97 non-drop is kept by 30",
       {own(c2997ndf), own(c2997ndf)},
       "29.97",
       {"2 clips run at 29.97 fps non-drop, and the list at 29.97 drop frame: \"C1.mov\" and "
        "\"C2.mov\". Their frames are the clips' own, written as the list's labels: 14:40:00:00 of "
        "\"C1.mov\" is 14:40:52;24 in the list.",
        "Most of the clips, 2 of 2, run at 29.97 fps non-drop: choosing E. 30 in the menu keeps "
        "their own timecodes."}},
      {"half is not most",
       {own(c25), timed(StartFrom::xmp)},
       "24",
       {"1 clip runs at 25 fps, and the list at 24: \"C1.mov\". Its event was moved to the frames "
        "nearest the same moments, so its source timecodes are not the clip's own."}},
      {"a rate no letter keeps",
       {own(Counting{15, false, {15, 1}})},
       "25",
       {"1 clip runs at 15 fps, and the list at 25: \"C1.mov\". Its event was moved to the frames "
        "nearest the same moments, so its source timecodes are not the clip's own."}},
      {"a card of many clips, most of them moved",
       [&] {
         std::vector<ClipTiming> clips(100000, own(c25));
         // The first clip loses its counting, so the names start at C2.mov and 99,999 clips are
         // moved: three are named and 99,996 are left for "more".
         clips[0] = timed(StartFrom::xmp);
         return clips;
       }(),
       "24",
       {"99999 clips run at 25 fps, and the list at 24: \"C2.mov\", \"C3.mov\", \"C4.mov\" and "
        "99996 more. Their events were moved to the frames nearest the same moments, so their "
        "source timecodes are not the clips' own.",
        "Most of the clips, 99999 of 100000, run at 25 fps: choosing C. 25 in the menu keeps "
        "their own timecodes."}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.clips, rate(c.list)), c.lines) << c.what;
}

}  // namespace
