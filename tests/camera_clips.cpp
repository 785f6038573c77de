#include "camera_clips.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "clip_fixture.h"
#include "dialogue_texts.h"
#include "large_clip.h"
#include "large_sound_roll.h"

namespace {

// The XMP-stamped clip of each run: its name, start and length.
// Its name comes first in every folder's order, before "AVCHD" and every number but 0.
constexpr const char* kStampedClip = "0_stamped.mov";
constexpr const char* kStampedStart = "10:00:00:00";
constexpr std::uint32_t kStampedMilliseconds = 2000;

// The frame handles of the runs, and the sequence name.
constexpr std::int64_t kHandles = 3;
constexpr const char* kTitle = "Card A";

constexpr TestRate k25{'c', 25, false, 25, 1};
constexpr TestRate k2997{'d', 30, true, 30000, 1001};
constexpr TestRate k5994{'g', 60, true, 60000, 1001};
constexpr TestRate k2398{'a', 24, false, 24000, 1001};
constexpr TestRate k24{'b', 24, false, 24, 1};
constexpr TestRate k2997ndf{0, 30, false, 30000, 1001};
constexpr TestRate k30{'e', 30, false, 30, 1};
constexpr TestRate k50{'f', 50, false, 50, 1};
constexpr TestRate k5994ndf{0, 60, false, 60000, 1001};
constexpr TestRate k60{'h', 60, false, 60, 1};
constexpr TestRate k15{0, 15, false, 15, 1};
// A sound roll's samples, as if they were frames.
constexpr TestRate k8000{0, 8000, false, 8000, 1};
constexpr TestRate k192000{0, 192000, false, 192000, 1};

struct Fields {
  int h = 0, m = 0, s = 0, f = 0;
  bool operator==(const Fields&) const = default;
};

Fields parse(const std::string& label) {
  Fields l;
  char a, b, c;
  if (std::sscanf(label.c_str(), "%d%c%d%c%d%c%d", &l.h, &a, &l.m, &b, &l.s, &c, &l.f) != 7)
    throw std::invalid_argument("not a label: " + label);
  return l;
}

// The next label: at drop frame, each minute but every tenth starts at frame 2 (4 at 60).
Fields next(Fields l, const TestRate& rate) {
  if (++l.f < rate.fps) return l;
  l.f = 0;
  if (++l.s < 60) return l;
  l.s = 0;
  if (++l.m == 60) {
    l.m = 0;
    l.h = (l.h + 1) % 24;
  }
  if (rate.drop && l.m % 10 != 0) l.f = rate.fps / 15;
  return l;
}

Fields advance(Fields l, const TestRate& rate, std::int64_t n) {
  for (; n > 0; --n) l = next(l, rate);
  return l;
}

// Without drop frame a label's count is plain arithmetic, also past a day (a sound roll's
// samples); drop-frame labels are counted one at a time.
std::int64_t frames_since_midnight(const Fields& label, const TestRate& rate) {
  if (!rate.drop) return ((label.h * 60LL + label.m) * 60 + label.s) * rate.fps + label.f;
  std::int64_t n = 0;
  for (Fields l; !(l == label); l = next(l, rate)) ++n;
  return n;
}

// `frames` at one rate as the nearest whole number of frames at another, through real time.
std::int64_t at_rate(std::int64_t frames, const TestRate& from, const TestRate& to) {
  std::int64_t numerator = frames * from.den * to.num;
  std::int64_t denominator = from.num * to.den;
  return (2 * numerator + denominator) / (2 * denominator);
}

std::string text(const Fields& l, const TestRate& rate) {
  char out[64];
  std::snprintf(out, sizeof out, "%02d:%02d:%02d%c%02d", l.h, l.m, l.s, rate.drop ? ';' : ':', l.f);
  return out;
}

// The label `n` frames after `label`, counted one frame at a time.
std::string later(const std::string& label, const TestRate& rate, std::int64_t n) {
  return text(advance(parse(label), rate, n), rate);
}

}  // namespace

std::vector<CameraRun> camera_runs() {
  const CameraClip tc25{"tc_25.mxf", k25, "01:02:03:04", 25};
  const CameraClip tc2997{"tc_2997df.mxf", k2997, "13:01:00;02", 30};
  const CameraClip tc5994{"tc_5994df.mxf", k5994, "23:09:00;04", 60};
  // Its material package says 20:00:00:00; the file package says what the camera recorded.
  const CameraClip two{"two_timecodes.mxf", k25, "10:00:00:00", 25};
  const CameraClip none{"no_timecode.mxf", k25, "", 25};
  // QuickTime and MP4 clips, their timecode tracks starting at the label.
  const CameraClip mov25{"tc_25.mov", k25, "01:02:03:04", 25};
  // The same clip with its movie box at the front, and made past 4 GiB.
  const CameraClip front{"tc_25_faststart.mov", k25, "01:02:03:04", 25};
  const CameraClip big{"big.mov", k25, "01:02:03:04", 25, "tc_25.mov"};
  const CameraClip mov2398{"tc_2398.mov", k2398, "14:23:05:10", 24};
  const CameraClip mp42997{"tc_2997df.mp4", k2997, "13:01:00;02", 30};
  const CameraClip mov5994{"tc_5994df.mov", k5994, "23:09:00;04", 60};
  // Its XMP start timecode, read as a label at the chosen rate, wins over its track's.
  const CameraClip xmp{"xmp_and_track.mov", k25, "10:00:00:00", 25};
  const CameraClip cut{"truncated.mov", k25, "", 25};
  // 28,800,000 samples after midnight at 8 kHz, then 3840 samples in a file of 4494 bytes.
  const CameraClip bwf{"bwf.wav", k8000, "01:00:00:00", 3840, "", 8000, false};
  // Sony XAVC: the start in the clip's embedded XML, or in the XML beside it; a timecode track
  // wins over the XML.
  const CameraClip sony2997{"sony_2997df.mp4", k2997, "01:29:21;27", 30};
  const CameraClip sony25{"sony_25.mp4", k25, "14:23:45:12", 25};
  const CameraClip sony5994{"sony_5994df.mp4", k5994, "22:34:02;24", 60};
  const CameraClip sony5994b{"sony_5994df_second.mp4", k5994, "22:34:02;25", 60};
  const CameraClip sony50{"sony_50.mp4", k50, "11:22:33:24", 50};
  const CameraClip sony50b{"sony_50_second.mp4", k50, "11:22:33:25", 50};
  const CameraClip both{"track_and_xml.mp4", k25, "02:00:00:00", 25};
  const CameraClip sidecar{"C0005.MP4", k2398, "10:00:00:00", 24, "", 0,
                           true,        false, "C0005M01.XML"};
  // AVCHD, each length ffprobe's frame count (ExifTool measures each stream a frame or two
  // short); a label without drop frame is read at the list's rate.
  const CameraClip avchd25{"avchd_25.MTS", k25, "14:23:45:12", 25, "", 0, true, true};
  const CameraClip avchd2997{"avchd_2997df.MTS", k2997, "01:29:21;27", 30};
  const CameraClip avchd2398{"avchd_2398.MTS", k2398, "10:20:30:10", 37, "", 0, true, true};
  const CameraClip avchd2398b{
      "avchd_2398_bframes.MTS", k2398, "10:20:30:10", 40, "", 0, true, true};
  const CameraClip avchd25b{"avchd_25_bframes.MTS", k25, "14:23:45:12", 40, "", 0, true, true};
  const CameraClip avchd2997b{"avchd_2997df_bframes.MTS", k2997, "01:29:21;27", 40};
  // Cut by stream copy from clips that start at 01:00:00:00, each running to its source's end:
  // the first frame shown is the source's frames less those ffprobe counts in the cut (30 - 15,
  // 25 - 12).
  const CameraClip trimmed30{"trimmed_30.mov", k30, later("01:00:00:00", k30, 30 - 15), 15};
  const CameraClip trimmed25{"trimmed_25.mov", k25, later("01:00:00:00", k25, 25 - 12), 12};
  // 90 frames after an empty edit of a second, beside a timecode track from 01:00:00:00.
  const CameraClip delayed{"empty_edit.mov", k30, later("01:00:00:00", k30, 30), 90};
  // Fragmented: 37 frames in four fragments after an empty movie box.
  const CameraClip fragmp4{"fragmented.mp4", k25, "02:00:00:00", 37};
  const CameraClip fragmov{"fragmented.mov", k25, "02:00:00:00", 37};
  // At a rate no camcorder records at: ExifTool's length, 0.933 s, with a line that says so.
  const CameraClip odd{"odd_rate_15.MTS", k15, "03:01:01:01", 14, "", 0, false, true};
  // The line on where the starts came from, the XMP-stamped clip's among them.
  auto timed = [](const std::string& clips, const std::string& sources) {
    return "Timed " + clips + ": " + sources + ".\n";
  };
  auto moved = [](const std::string& name, const std::string& counting, const char* list) {
    return "1 clip runs at " + counting + ", and the list at " + list + ": \"" + name +
           "\". Its event was moved to the frames nearest the same moments, so its source "
           "timecodes are not the clip's own.\n";
  };
  const std::string with_xmp = "1 by an XMP start timecode";
  return {
      {k25,
       {none, tc25, tc2997, two},
       "\"no_timecode.mxf\" has no start timecode, so its event starts at 00:00:00:00.\n" +
           timed("4 clips", "3 by MXF, " + with_xmp) +
           moved("tc_2997df.mxf", "29.97 fps drop frame", "25")},
      {k2997, {tc2997}, timed("2 clips", with_xmp + ", 1 by MXF")},
      {k5994, {tc5994}, timed("2 clips", with_xmp + ", 1 by MXF")},
      {k25,
       {big, bwf, mov2398, mov25, front, cut, xmp},
       "\"truncated.mov\" has a QuickTime timecode track Kestrune cannot read (its first "
       "timecode sample lies past the end of the file: the file may be cut short), so its event "
       "starts at 00:00:00:00.\n" +
           timed("7 clips",
                 "4 by QuickTime timecode tracks, 2 by XMP start timecodes, 1 by a Broadcast WAV "
                 "time reference") +
           moved("tc_2398.mov", "23.976 fps", "25")},
      {k2997, {mp42997}, timed("2 clips", with_xmp + ", 1 by a QuickTime timecode track")},
      // A 25 fps track listed at 59.94 drop frame starts at the same moment.
      {k5994,
       {mov25, mov5994},
       timed("3 clips", "2 by QuickTime timecode tracks, " + with_xmp) +
           moved("tc_25.mov", "25 fps", "59.94 drop frame")},
      {k2997,
       {avchd2997, sony2997},
       timed("3 clips", with_xmp + ", 1 by Sony XML, 1 by an AVCHD timecode")},
      {k25,
       {avchd25, sony25, both},
       timed(
           "4 clips",
           with_xmp + ", 1 by a QuickTime timecode track, 1 by Sony XML, 1 by an AVCHD timecode")},
      {k5994, {sony5994, sony5994b}, timed("3 clips", "2 by Sony XML, " + with_xmp)},
      {k50, {sony50, sony50b}, timed("3 clips", "2 by Sony XML, " + with_xmp)},
      // Its XML beside it is no clip: counted, not named.
      {k2398,
       {sidecar},
       "Left out 1 file that is no clip: 1 .XML.\n" +
           timed("2 clips", with_xmp + ", 1 by Sony XML")},
      // At another nominal rate, the same moment.
      {k25,
       {sony2997},
       timed("2 clips", with_xmp + ", 1 by Sony XML") +
           moved("sony_2997df.mp4", "29.97 fps drop frame", "25")},
      {k30, {delayed, trimmed30}, timed("3 clips", "2 by QuickTime timecode tracks, " + with_xmp)},
      {k25,
       {avchd25b, fragmov, fragmp4, odd, trimmed25},
       "Kestrune could not count the frames of \"odd_rate_15.MTS\" in the file itself (its "
       "pictures' times give no frame rate a camera records at), so its event takes ExifTool's "
       "length, which can be a frame or two off: check its out point.\n" +
           timed("6 clips", "3 by QuickTime timecode tracks, 2 by AVCHD timecodes, " + with_xmp)},
      {k2398, {avchd2398, avchd2398b}, timed("3 clips", "2 by AVCHD timecodes, " + with_xmp)},
      {k2997, {avchd2997b}, timed("2 clips", with_xmp + ", 1 by an AVCHD timecode")},
  };
}

std::vector<TestRate> menu_rates() {
  return {k2398, k24, k25, k2997, k30, k50, k5994, k60};
}

namespace {

// A clip of the rate table, with its rate as the lines after the walk name it.
struct TableClip {
  std::string name;
  TestRate rate;
  const char* words;
};

// The list's rate as the lines after the walk name it.
std::string list_words(const TestRate& rate) {
  const char* words[] = {
      "23.98",      "24", "25", "29.97 drop frame", "30 non-drop", "50", "59.94 drop frame",
      "60 non-drop"};
  return words[rate.letter - 'a'];
}

// The lines that name, a counting at a time in the order the walk finds them, the clips that
// do not count as the list does: moved to the nearest frames where their nominal rates differ,
// their own frames with the list's labels where only drop frame does.
std::string counting_notices(const std::vector<TableClip>& clips, const TestRate& list_rate) {
  std::vector<std::vector<const TableClip*>> groups;
  for (const TableClip& clip : clips) {
    if (clip.rate.fps == list_rate.fps && clip.rate.drop == list_rate.drop) continue;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
      return std::string(g.front()->words) == clip.words;
    });
    if (group == groups.end())
      groups.push_back({&clip});
    else
      group->push_back(&clip);
  }
  std::string lines;
  for (const auto& group : groups) {
    const TableClip& first = *group.front();
    const bool one = group.size() == 1;
    lines += std::to_string(group.size()) + (one ? " clip runs at " : " clips run at ") +
             first.words + ", and the list at " + list_words(list_rate) + ": \"" + first.name +
             "\"" + (one ? "" : " and \"" + group.back()->name + "\"") + ". ";
    if (first.rate.fps != list_rate.fps) {
      lines += one ? "Its event was moved to the frames nearest the same moments, so its source "
                     "timecodes are not the clip's own.\n"
                   : "Their events were moved to the frames nearest the same moments, so their "
                     "source timecodes are not the clips' own.\n";
      continue;
    }
    const std::string own = first.rate.drop ? "10:00:00;00" : "10:00:00:00";
    lines +=
        std::string(one ? "Its frames are the clip's own" : "Their frames are the clips' own") +
        ", written as the list's labels: " + own + " of \"" + first.name + "\" is " +
        later("00:00:00:00", list_rate, frames_since_midnight(parse(own), first.rate)) +
        " in the list.\n";
  }
  return lines;
}

}  // namespace

std::vector<CameraRun> rate_runs(const TestRate& list_rate) {
  struct Rate {
    const char* name;
    TestRate rate;
    bool mxf;
    const char* words;
  };
  const Rate rates[] = {
      {"2398", k2398, true, "23.976 fps"},
      {"24", k24, false, "24 fps"},
      {"25", k25, true, "25 fps"},
      {"2997df", k2997, true, "29.97 fps drop frame"},
      {"2997ndf", k2997ndf, true, "29.97 fps non-drop"},
      {"30", k30, false, "30 fps non-drop"},
      {"50", k50, true, "50 fps"},
      {"5994df", k5994, true, "59.94 fps drop frame"},
      {"5994ndf", k5994ndf, true, "59.94 fps non-drop"},
      {"60", k60, false, "60 fps non-drop"},
  };
  // Ten minutes at 23.976, and 2 s of picture with 3.5 s of sound, in name order before the
  // XMP-stamped clips.
  CameraRun own{list_rate, {}, ""}, xmp{list_rate, {}, ""};
  xmp.clips.push_back({"long_2398.mov", k2398, "10:00:00:00", 14386});
  xmp.clips.push_back({"long_sound.mov", k25, "10:00:00:00", 50});
  std::vector<TableClip> own_table,
      xmp_table{{"long_2398.mov", k2398, "23.976 fps"}, {"long_sound.mov", k25, "25 fps"}};
  std::vector<CameraClip> tracks;
  std::vector<TableClip> track_table;
  for (const Rate& r : rates) {
    const std::string label = r.rate.drop ? "10:00:00;00" : "10:00:00:00";
    const std::int64_t frames = r.rate.fps;  // one second
    if (r.mxf) {
      own.clips.push_back({std::string(r.name) + ".mxf", r.rate, label, frames});
      own_table.push_back({own.clips.back().name, r.rate, r.words});
    }
    tracks.push_back({std::string("track_") + r.name + ".mov", r.rate, label, frames});
    track_table.push_back({tracks.back().name, r.rate, r.words});
    xmp.clips.push_back({std::string("xmp_") + r.name + ".mov", r.rate, label, frames});
    xmp_table.push_back({xmp.clips.back().name, r.rate, r.words});
  }
  own.clips.insert(own.clips.end(), tracks.begin(), tracks.end());
  own_table.insert(own_table.end(), track_table.begin(), track_table.end());
  own.notices =
      "Timed 18 clips: 10 by QuickTime timecode tracks, 7 by MXF, 1 by an XMP start timecode.\n" +
      counting_notices(own_table, list_rate);
  xmp.notices = "Timed 13 clips: 11 by XMP start timecodes, 2 by QuickTime timecode tracks.\n" +
                counting_notices(xmp_table, list_rate);
  return {own, xmp};
}

std::vector<CameraRun> sound_and_label_runs() {
  // A second of sound, 8,000 samples as ffprobe counts them, after a 10 KB coding history, a
  // 12 KB iXML, as RF64 and as BW64, which ExifTool does not read (the time reference is read
  // with the samples); past 4 GiB, 1,000 s at 192 kHz.
  const CameraClip big{"big.wav",       k192000, "01:00:00:00", 192000000,
                       kLargeSoundRoll, 192000,  false};
  const CameraClip bw64{"bw64.wav", k8000, "01:00:00:00", 8000, "", 8000, false};
  const CameraClip history{"history.wav", k8000, "01:00:00:00", 8000, "", 8000, false};
  const CameraClip rf64{"rf64.wav", k8000, "01:00:00:00", 8000, "", 8000, false};
  // Its iXML counts at 29.97 non-drop: its start is that count.
  const CameraClip ixml{"ixml.wav", k2997ndf, "10:00:00:00", 8000, "", 8000, false};
  // A compressed sound without a count of its samples: its length is ExifTool's.
  const CameraClip no_count{"no_count.wav", k25, "", 25, "", 0, false};
  // 23:59:59:00 of a 23.976 recorder: 86,485.399 s of samples, a day and 85.399 s.
  const CameraClip late{"late.wav", k8000, "24:01:25:3192", 8000, "", 8000, false};
  // 01:01:00;00 at 29.97 drop frame is read as 01:01:00;02; each clip is the 30 frames that
  // ffprobe counts.
  const CameraClip xmp{"xmp_skipped.mov", k2997, "01:01:00;02", 30};
  const CameraClip sony{"sony_skipped.mp4", k2997, "01:01:00;02", 30};
  const CameraClip avchd{"avchd_skipped.MTS", k2997, "01:01:00;02", 30};
  // 29.97 by its time scale and frame duration, its frames-a-second byte 29: frame 2,100,244,
  // which ffprobe shows as 19:26:48:04.
  const CameraClip byte29{"tc_byte29.mp4", k2997ndf, "19:26:48:04", 30};
  // A recorder's iXML rate that is not the list's: its roll's start is moved.
  auto ixml_moved = [](const char* list) {
    return std::string("1 clip runs at 29.97 fps non-drop, and the list at ") + list +
           ": \"ixml.wav\". Its event was moved to the frames nearest the same moments, so its "
           "source timecodes are not the clip's own.\n";
  };
  const std::string skipped =
      " starts at 01:01:00;00, a label that no drop-frame clock shows, so Kestrune reads it as "
      "01:01:00;02, the next label shown.\n";
  const std::string labels =
      "\"avchd_skipped.MTS\"" + skipped + "\"sony_skipped.mp4\"" + skipped + "\"xmp_skipped.mov\"" +
      skipped +
      "Timed 6 clips: 2 by XMP start timecodes, 1 by a QuickTime timecode track, 1 by Sony XML, 1 "
      "by an AVCHD timecode, 1 by a Broadcast WAV time reference.\n";
  return {
      {k25,
       {big, bw64, history, ixml, late, no_count, rf64},
       "\"no_count.wav\" has no start timecode, so its event starts at 00:00:00:00.\n"
       "\"no_count.wav\": Kestrune could not count the samples of its sound (its sound is "
       "compressed, in format 0x0055, and it gives no count of its samples), so its length is the "
       "Duration that ExifTool gives, which may run past the end of the sound.\n"
       "Timed 7 clips: 6 by Broadcast WAV time references, 1 by an XMP start timecode.\n" +
           ixml_moved("25")},
      {k2398,
       {ixml, late},
       "Timed 3 clips: 2 by Broadcast WAV time references, 1 by an XMP start timecode.\n" +
           ixml_moved("23.98")},
      // A 29.97 non-drop count in a drop-frame list keeps its frames under the list's labels.
      {k2997,
       {avchd, history, sony, byte29, xmp},
       labels + "1 clip runs at 29.97 fps non-drop, and the list at 29.97 drop frame: "
                "\"tc_byte29.mp4\". Its frames are the clip's own, written as the list's labels: "
                "19:26:48:04 of \"tc_byte29.mp4\" is 19:27:58;06 in the list.\n"},
      {k30,
       {avchd, ixml, sony, byte29, xmp},
       labels +
           "3 clips run at 29.97 fps drop frame, and the list at 30 non-drop: "
           "\"avchd_skipped.MTS\", \"sony_skipped.mp4\" and \"xmp_skipped.mov\". Their frames "
           "are the clips' own, written as the list's labels: 01:01:00;02 of \"avchd_skipped.MTS\" "
           "is 01:00:56:12 in the list.\n"},
  };
}

namespace {

// The four timecodes of the event of clip `clip_num`, `frames` long at `clip_rate` and starting
// at `label` there (at 00:00:00:00 when there is none), listed at `rate`. Where the two rates
// count the same frames a second the clip's own count stays; where not, the frame nearest the
// same moment is taken.
std::string expected_times(const CameraClip& clip, std::int64_t frames, const TestRate& rate,
                           std::int64_t handles, int clip_num) {
  const TestRate& clip_rate = clip.label_at_list_rate ? rate : clip.rate;
  const bool alike = clip_rate.fps == rate.fps;
  std::int64_t start = 0;
  if (!clip.label.empty()) {
    start = frames_since_midnight(parse(clip.label), clip_rate);
    if (!alike) start = at_rate(start, clip_rate, rate);
  }
  // Of a sound roll, the frames its samples fill whole.
  std::int64_t length = clip.sound_rate ? frames * rate.num / (clip.sound_rate * rate.den)
                        : alike && clip.picture_rate ? frames
                                                     : at_rate(frames, clip.rate, rate);
  Fields record{clip_num % 24, 0, 0, 0};
  return text(advance({}, rate, start + handles), rate) + " " +
         text(advance({}, rate, start + length - handles), rate) + " " + text(record, rate) + " " +
         text(advance(record, rate, length - 2 * handles), rate);
}

std::string event(int clip_num, const std::string& name, const std::string& times) {
  return "00000" + std::to_string(clip_num) + "  " + name + " V     C        " + times +
         "\r\n* FROM CLIP NAME: " + name + "\r\n* SOURCE FILE: " + name + "\r\n";
}

}  // namespace

std::string expected_camera_list(const CameraRun& run) {
  const TestRate& rate = run.rate;
  std::string list = std::string("\r\nTITLE:   ") + kTitle +
                     "\r\nFCM: " + (rate.drop ? "DROP FRAME" : "NON-DROP FRAME") + "\r\n\r\n";
  // The stamped clip's label is read as a label at the chosen rate.
  const TestRate milliseconds{0, 1000, false, 1000, 1};
  const CameraClip stamped{kStampedClip, rate, kStampedStart, 0, "", 0, false};
  list += event(1, kStampedClip,
                expected_times(stamped, at_rate(kStampedMilliseconds, milliseconds, rate), rate,
                               kHandles, 1));
  int clip_num = 1;
  for (const CameraClip& clip : run.clips) {
    ++clip_num;
    list += "\r\n" +
            event(clip_num, clip.name, expected_times(clip, clip.frames, rate, kHandles, clip_num));
  }
  return list;
}

void make_camera_folder(const CameraRun& run, const std::filesystem::path& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  write_clip(folder / kStampedClip, 1000, kStampedMilliseconds, kStampedStart);
  for (const CameraClip& clip : run.clips) {
    if (clip.large_from == kLargeSoundRoll)
      write_large_sound_roll(folder / clip.name);
    else if (!clip.large_from.empty())
      write_large_clip(quicktime_folder() / clip.large_from, folder / clip.name);
    else
      std::filesystem::copy_file(fixture_folder(clip.name) / clip.name, folder / clip.name);
    if (!clip.beside.empty())
      std::filesystem::copy_file(fixture_folder(clip.beside) / clip.beside, folder / clip.beside);
  }
}

std::string camera_answers(const CameraRun& run, const std::string& folder) {
  return folder + "\n" + run.rate.letter + "\n" + std::to_string(kHandles) + "\n" + kTitle + "\n";
}

std::string expected_camera_output(const CameraRun& run) {
  return std::string(kWelcome) + std::string(kFolder) + std::string(kMenu) +
         "Number of frame handles: Working on it...\n" + run.notices +
         "Name your sequence\n>>> Your EDL is on your desktop!\n";
}

std::filesystem::path mxf_folder() {
  return std::filesystem::path(TEST_FIXTURES) / "mxf";
}

std::filesystem::path quicktime_folder() {
  return std::filesystem::path(TEST_FIXTURES) / "quicktime";
}

std::filesystem::path fixture_folder(const std::string& name) {
  const std::filesystem::path tests = TEST_FIXTURES;
  for (const char* folder :
       {"mxf", "quicktime", "sony", "sony/sidecar", "avchd", "rates", "sound", "labels"})
    if (std::filesystem::exists(tests / folder / name)) return tests / folder;
  throw std::invalid_argument("no fixture " + name);
}
