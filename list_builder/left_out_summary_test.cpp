/*
 * Checks the exact sentences that left_out_lines gives, from files added one by one as a walk
 * would. One test feeds failed clips through add_failed_clip, the other two feed files that are no
 * clips through add_no_clip. The cases are tables of input and expected text, and each runs on a
 * LeftOut of its own, because counts build up in it. Expected lines are compared whole and in
 * order, so a change of wording, spelling or sequence fails here.
 */
#include "left_out_summary.h"

#include <gtest/gtest.h>

namespace {

// An issue without a case of its own in add_failed_clip, so it takes the default wording about a
// missing duration.
ClipTiming no_length() {
  ClipTiming timing;
  timing.issue = ClipIssue::no_length;
  return timing;
}

// `frames` shows only in the line of a clip named alone. The wording for several leaves it out, so
// clips of different lengths can still fail alike.
ClipTiming too_short(std::int64_t frames) {
  ClipTiming timing;
  timing.issue = ClipIssue::too_short;
  timing.frames = frames;
  return timing;
}

// The limit is tried from both sides, with five alike and with six, and then with groups that are
// mixed with other failures.
TEST(LeftOutSummary, NamesEachFailedClipUntilMoreThanFiveFailAlike) {
  struct Failed {
    std::string shown, extension;
    ClipTiming timing;
    std::string problem;
  };
  // Gives A001, A002 and so on, with an empty `problem`. The fixed "A00" keeps three digits only
  // up to n = 9.
  auto r3ds = [](int n, const std::string& extension) {
    std::vector<Failed> failed;
    for (int i = 1; i <= n; ++i)
      failed.push_back({"A00" + std::to_string(i) + extension, extension, no_length(), ""});
    return failed;
  };
  struct Case {
    const char* what;
    std::vector<Failed> failed;
    std::vector<std::string> lines;
  } cases[] = {
      {"five alike keep a line each",
       r3ds(5, ".R3D"),
       {"Left out \"A001.R3D\": ExifTool found no duration in it, so it may be cut short or "
        "damaged.",
        "Left out \"A002.R3D\": ExifTool found no duration in it, so it may be cut short or "
        "damaged.",
        "Left out \"A003.R3D\": ExifTool found no duration in it, so it may be cut short or "
        "damaged.",
        "Left out \"A004.R3D\": ExifTool found no duration in it, so it may be cut short or "
        "damaged.",
        "Left out \"A005.R3D\": ExifTool found no duration in it, so it may be cut short or "
        "damaged."}},
      {"six alike share one, whatever the extension's case",
       [&] {
         std::vector<Failed> failed = r3ds(5, ".R3D");
         // The sixth of its key, since the key has the extension in lower case. It takes the count
         // past five and is itself not stored, so B001.r3d shows only within "3 more", and the
         // line keeps the first clip's ".R3D".
         failed.push_back({"B001.r3d", ".r3d", no_length(), ""});
         return failed;
       }(),
       {"Left out 6 .R3D files, \"A001.R3D\", \"A002.R3D\", \"A003.R3D\" and 3 more: ExifTool "
        "found no duration in them, so they may be cut short or damaged."}},
      {"failing for other reasons, or of other extensions, they do not",
       [&] {
         std::vector<Failed> failed = r3ds(5, ".R3D");
         failed.push_back({"A006.R3D", ".R3D", no_length(), "File format error"});
         failed.push_back({"A007.R3D", ".R3D", too_short(10), ""});
         failed.push_back({"C001.MOV", ".MOV", no_length(), ""});
         failed.erase(failed.begin(), failed.begin() + 4);
         return failed;
       }(),
       {"Left out \"A005.R3D\": ExifTool found no duration in it, so it may be cut short or "
        "damaged.",
        "Left out \"A006.R3D\": ExifTool found no duration in it (File format error), so it may "
        "be cut short or damaged.",
        "Left out \"A007.R3D\": it is 10 frames long, too short for 12 frame handles at both "
        "ends.",
        "Left out \"C001.MOV\": ExifTool found no duration in it, so it may be cut short or "
        "damaged."}},
      {"a group stands where its first clip does, among others named alone",
       [&] {
         // X.mov fails for the same reason as the files after it but has another extension, so it
         // keeps its own line.
         std::vector<Failed> failed{{"X.mov", ".mov", too_short(3), ""}};
         for (int i = 1; i <= 7; ++i) {
           failed.push_back({"s" + std::to_string(i), "", too_short(i), ""});
           // Y.mov comes between s2 and s3, yet its line follows the group's, which stands at s1.
           // Of the seven, s1 to s5 are stored, three are named and 4 are "more".
           if (i == 2) failed.push_back({"Y.mov", ".mov", no_length(), ""});
         }
         return failed;
       }(),
       {"Left out \"X.mov\": it is 3 frames long, too short for 12 frame handles at both ends.",
        "Left out 7 files without an extension, \"s1\", \"s2\", \"s3\" and 4 more: they are too "
        "short for 12 frame handles at both ends.",
        "Left out \"Y.mov\": ExifTool found no duration in it, so it may be cut short or "
        "damaged."}},
      {"a card of clips all too short is one line however many there are",
       [&] {
         std::vector<Failed> failed;
         // Only C1 to C5 are stored, and the other 99995 only raise the count. Z.wav, found after
         // the 50000th, is therefore the sixth stored clip and gets the second line.
         for (int i = 1; i <= 100000; ++i) {
           failed.push_back({"C" + std::to_string(i) + ".MOV", ".MOV", too_short(24), ""});
           if (i == 50000) failed.push_back({"Z.wav", ".wav", no_length(), ""});
         }
         return failed;
       }(),
       {"Left out 100000 .MOV files, \"C1.MOV\", \"C2.MOV\", \"C3.MOV\" and 99997 more: they are "
        "too short for 12 frame handles at both ends.",
        "Left out \"Z.wav\": ExifTool found no duration in it, so it may be cut short or "
        "damaged."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh one for each case, or the .R3D counts of one case would carry over into the next.
    LeftOut left_out;
    for (const Failed& f : c.failed)
      add_failed_clip(left_out, f.shown, f.extension, f.timing, f.problem, "12");
    EXPECT_EQ(left_out_lines(left_out), c.lines);
  }
}

// The names pass through no_clip_kind first, so these cases also cover how an extension is read
// from a name: "a.b.c" counts as .c, and ".DS_Store" and "clip." as having none.
TEST(LeftOutSummary, CountsTheFilesThatAreNoClipsByExtension) {
  struct Case {
    const char* what;
    // The order matters twice: the first file of a kind sets the spelling shown, so a.JPG before
    // d.jpg gives "2 .JPG", and equal counts keep it, so LOG comes before f.bin.
    std::vector<std::string> names;  // in the order the walk finds them
    std::string line;
  } cases[] = {
      {"one file", {"notes.txt"}, "Left out 1 file that is no clip: 1 .txt."},
      {"the most frequent first, as the first of each kind spells it; ties as found",
       {"a.JPG", "b.xml", "LOG", "c.XML", "d.jpg", "e.Xml", "f.bin"},
       "Left out 7 files that are no clips: 3 .xml, 2 .JPG, 1 (no extension), 1 .bin."},
      {"no extension: none, a dot file, a dot at the end",
       {"README", ".DS_Store", "clip.", "a.b.c"},
       "Left out 4 files that are no clips: 3 (no extension), 1 .c."},
      {"macOS's files beside the clips are one kind, not their clips'",
       {"._C0001.MP4", "._C0002.MP4", "C0001M01.XML"},
       "Left out 3 files that are no clips: 2 ._* (macOS), 1 .XML."},
      {"eight kinds named, the rest counted",
       {"a.a", "b.b", "c.c", "d.d", "e.e", "f.f", "g.g", "h.h", "i.i", "j.i", "k.j"},
       "Left out 11 files that are no clips: 2 .i, 1 .a, 1 .b, 1 .c, 1 .d, 1 .e, 1 .f, 1 .g and 2 "
       "other kinds."},
      {"one kind more than eight",
       {"a.a", "b.b", "c.c", "d.d", "e.e", "f.f", "g.g", "h.h", "i.i"},
       "Left out 9 files that are no clips: 1 .a, 1 .b, 1 .c, 1 .d, 1 .e, 1 .f, 1 .g, 1 .h and 1 "
       "other kind."},
      {"many kinds, the most frequent found last",
       [] {
         std::vector<std::string> names;
         // Each name has an extension of its own, which makes 100000 kinds of one file.
         for (int i = 0; i < 100000; ++i) names.push_back("part." + std::to_string(i));
         // The two share the last kind, number 100001, and it must still come first. Eight kinds
         // are named, .LOG and .0 to .6, which leaves 99993.
         names.insert(names.end(), {"x.LOG", "y.log"});
         return names;
       }(),
       "Left out 100002 files that are no clips: 2 .LOG, 1 .0, 1 .1, 1 .2, 1 .3, 1 .4, 1 .5, 1 .6 "
       "and 99993 other kinds."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LeftOut left_out;
    for (const std::string& name : c.names) add_no_clip(left_out, no_clip_kind(name));
    EXPECT_EQ(left_out_lines(left_out), std::vector<std::string>{c.line});
  }
}

// The kinds of files a camera writes beside its clips are counted in words, one in the singular.
TEST(LeftOutSummary, CountsACamerasCompanionFilesInWords) {
  // These go to add_no_clip as they are, without no_clip_kind, because words such as "proxies" are
  // no file names and would come out as having no extension. The singular follows each kind's own
  // count: in the first case "proxies" stays plural at 2 while "P2 sound files" loses its last
  // letter at 1.
  const struct {
    std::vector<std::string> kinds;
    std::string line;
  } cases[] = {
      {{"proxies", "proxies", "P2 sound files", ".XML"},
       "Left out 4 files that are no clips: 2 proxies, 1 P2 sound file, 1 .XML."},
      {{"proxies"}, "Left out 1 file that is no clip: 1 proxy."},
  };
  for (const auto& c : cases) {
    LeftOut left_out;
    for (const std::string& kind : c.kinds) add_no_clip(left_out, kind);
    EXPECT_EQ(left_out_lines(left_out), std::vector<std::string>{c.line});
  }
}

}  // namespace
