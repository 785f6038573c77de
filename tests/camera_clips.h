#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// A frame rate as the tests count it, apart from the program's own table.
struct TestRate {
  char letter;  // the menu's answer
  int fps;      // frames in a timecode second
  bool drop;
  std::int64_t num, den;  // real frames a second, num / den
};

// How a test of a rate names it: by its menu letter.
inline void PrintTo(const TestRate& rate, std::ostream* out) {
  *out << "menu letter " << rate.letter;
}

// One of the camera clips in tests/mxf and tests/quicktime, with what ffmpeg was given to make
// it; `frames` counted at `rate` (a sound roll's in samples).
struct CameraClip {
  std::string name;
  TestRate rate;
  std::string label;  // -timecode; empty where the clip has no start timecode to read
  std::int64_t frames;
  // Made at test time past 4 GiB from the QuickTime clip of this name (large_clip.h), or as
  // the large sound roll where it is kLargeSoundRoll (large_sound_roll.h).
  std::string large_from = "";
  // A sound roll's samples a second: `frames` are its samples, of which the event holds the
  // frames they fill whole; `rate` is the counting of its start.
  std::int64_t sound_rate = 0;
  // Whether the picture's frame rate is known (from ExifTool or the file), so that the length
  // is counted in the picture's own frames where the list's rate counts alike; a sound file
  // gives none.
  bool picture_rate = true;
  // A label that names no rate of its own (AVCHD without drop frame), read at the list's rate.
  bool label_at_list_rate = false;
  // A file that stands beside the clip in its folder (a Sony clip's XML), copied with it.
  std::string beside = "";
};

// A run over a folder of camera clips and, first in it, one XMP-stamped clip, at a rate: what
// it prints between "Working on it..." and "Name your sequence".
struct CameraRun {
  TestRate rate;
  std::vector<CameraClip> clips;
  std::string notices;
};
// What make_camera_folder makes of CameraClip::large_from = kLargeSoundRoll.
inline constexpr const char* kLargeSoundRoll = "the large sound roll";

// The runs over MXF clips, then those over QuickTime, MP4 and Broadcast WAV clips, then Sony
// XAVC and AVCHD clips.
std::vector<CameraRun> camera_runs();

// The rate table at one list rate: a clip at each of ten rates, each starting at 10:00:00:00,
// as a timecode track and as MXF where ffmpeg writes it (the first run), and as XMP with its
// time format (the second), with a ten-minute clip and one whose sound outlasts its picture.
std::vector<CameraRun> rate_runs(const TestRate& list_rate);

// Sound rolls, whose length is their samples' whatever lies around them in the file, and
// clips that start at a label that drop frame skips or whose timecode track's frames-a-second
// byte is not its rate's, at the rates that tell the rules apart.
std::vector<CameraRun> sound_and_label_runs();

// The eight rates of the menu.
std::vector<TestRate> menu_rates();

// Makes `folder` hold the run's clips and nothing else: the camera clips, and an XMP-stamped
// QuickTime clip first in name order.
void make_camera_folder(const CameraRun& run, const std::filesystem::path& folder);

// The answers of a run over `folder`: its path, the rate, the frame handles, the sequence name.
std::string camera_answers(const CameraRun& run, const std::string& folder);

// What the run prints, and the titled list it writes: each event's timecodes worked out by
// counting labels one frame at a time and by turning frames into real time and back with whole
// numbers.
std::string expected_camera_output(const CameraRun& run);
std::string expected_camera_list(const CameraRun& run);

// The folders of MXF clips and of QuickTime, MP4 and Broadcast WAV clips.
std::filesystem::path mxf_folder();
std::filesystem::path quicktime_folder();
// The RED clips of tests/red, made by its make_fixtures.
std::filesystem::path red_folder();
// The image sequences of tests/sequence, made by its make_fixtures.
std::filesystem::path sequence_folder();
// The folder of the committed clip of this name.
std::filesystem::path fixture_folder(const std::string& name);
