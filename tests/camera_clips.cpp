#include "camera_clips.h"

#include <cstdio>
#include <stdexcept>

#include "clip_fixture.h"
#include "dialogue_texts.h"
#include "large_clip.h"

namespace {

// The XMP-stamped clip of each run: its name, start and length.
constexpr const char* kStampedClip = "a_stamped.mov";
constexpr const char* kStampedStart = "10:00:00:00";
constexpr std::uint32_t kStampedMilliseconds = 2000;

// The frame handles of the runs, and the sequence name.
constexpr std::int64_t kHandles = 3;
constexpr const char* kTitle = "Card A";

constexpr TestRate k25{'c', 25, false, 25, 1};
constexpr TestRate k2997{'d', 30, true, 30000, 1001};
constexpr TestRate k5994{'g', 60, true, 60000, 1001};
constexpr TestRate k2398{'a', 24, false, 24000, 1001};
// A sound roll's samples, as if they were frames.
constexpr TestRate k8000{0, 8000, false, 8000, 1};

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

std::int64_t frames_since_midnight(const Fields& label, const TestRate& rate) {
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
  char out[16];
  std::snprintf(out, sizeof out, "%02d:%02d:%02d%c%02d", l.h, l.m, l.s, rate.drop ? ';' : ':', l.f);
  return out;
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
  const CameraClip bwf{"bwf.wav", k8000, "01:00:00:00", 3840, "", 4494};
  const std::string one_track =
      "1 clip had no XMP start timecode, so its event starts where its QuickTime timecode track "
      "starts.\n";
  return {
      {k25,
       {none, tc25, tc2997, two},
       "\"no_timecode.mxf\" has no start timecode, so its event starts at 00:00:00:00.\n"
       "3 clips had no XMP start timecode, so their events start at the timecode of their MXF "
       "files.\n"},
      {k2997,
       {tc2997},
       "1 clip had no XMP start timecode, so its event starts at the timecode of its MXF file.\n"},
      {k5994,
       {tc5994},
       "1 clip had no XMP start timecode, so its event starts at the timecode of its MXF file.\n"},
      {k25,
       {big, bwf, mov2398, mov25, front, cut, xmp},
       "\"truncated.mov\" has a QuickTime timecode track Kestrune cannot read (its first "
       "timecode sample lies past the end of the file: the file may be cut short), so its event "
       "starts at 00:00:00:00.\n"
       "4 clips had no XMP start timecode, so their events start where their QuickTime timecode "
       "tracks start.\n"
       "1 sound file had no XMP start timecode, so its event starts at its Broadcast WAV time "
       "reference.\n"},
      {k2997, {mp42997}, one_track},
      // A 25 fps track listed at 59.94 drop frame starts at the same moment.
      {k5994,
       {mov25, mov5994},
       "2 clips had no XMP start timecode, so their events start where their QuickTime timecode "
       "tracks start.\n"},
  };
}

namespace {

// The four timecodes of the event of clip `clip_num`, `frames` long at `clip_rate` and starting
// at `label` there (at 00:00:00:00 when there is none), listed at `rate`.
std::string expected_times(const TestRate& clip_rate, const std::string& label, std::int64_t frames,
                           const TestRate& rate, std::int64_t handles, int clip_num) {
  std::int64_t start =
      label.empty() ? 0 : at_rate(frames_since_midnight(parse(label), clip_rate), clip_rate, rate);
  std::int64_t length = at_rate(frames, clip_rate, rate);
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

std::string expected_camera_list(const CameraRun& run, bool windows_exiftool) {
  const TestRate& rate = run.rate;
  std::string list = std::string("\r\nTITLE:   ") + kTitle +
                     "\r\nFCM: " + (rate.drop ? "DROP FRAME" : "NON-DROP FRAME") + "\r\n\r\n";
  // The stamped clip's label is read as a label at the chosen rate.
  const TestRate milliseconds{0, 1000, false, 1000, 1};
  list +=
      event(1, kStampedClip,
            expected_times(rate, kStampedStart, at_rate(kStampedMilliseconds, milliseconds, rate),
                           rate, kHandles, 1));
  int clip_num = 1;
  for (const CameraClip& clip : run.clips) {
    ++clip_num;
    list +=
        "\r\n" + event(clip_num, clip.name,
                       expected_times(clip.rate, clip.label,
                                      clip.frames_by_size && !windows_exiftool ? clip.frames_by_size
                                                                               : clip.frames,
                                      rate, kHandles, clip_num));
  }
  return list;
}

void make_camera_folder(const CameraRun& run, const std::filesystem::path& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  write_clip(folder / kStampedClip, 1000, kStampedMilliseconds, kStampedStart);
  for (const CameraClip& clip : run.clips) {
    if (!clip.large_from.empty())
      write_large_clip(quicktime_folder() / clip.large_from, folder / clip.name);
    else if (std::filesystem::exists(mxf_folder() / clip.name))
      std::filesystem::copy_file(mxf_folder() / clip.name, folder / clip.name);
    else
      std::filesystem::copy_file(quicktime_folder() / clip.name, folder / clip.name);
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
  return MXF_FIXTURES;
}

std::filesystem::path quicktime_folder() {
  return QUICKTIME_FIXTURES;
}
