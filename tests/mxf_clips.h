#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A frame rate as the tests count it, apart from the program's own table.
struct TestRate {
  char letter;  // the menu's answer
  int fps;      // frames in a timecode second
  bool drop;
  std::int64_t num, den;  // real frames a second, num / den
};

// One of the MXF clips in tests/mxf, with what ffmpeg was given to make it.
struct MxfClip {
  std::string name;
  TestRate rate;
  std::string label;  // -timecode; empty where the clip has no start timecode to read
  std::int64_t frames;
};

// A run over a folder of MXF clips and, first in it, one XMP-stamped clip, at a rate: what it
// prints between "Working on it..." and "Name your sequence".
struct MxfRun {
  TestRate rate;
  std::vector<MxfClip> clips;
  std::string notices;
};
std::vector<MxfRun> mxf_runs();

// Makes `folder` hold the run's clips and nothing else: the MXF clips, and an XMP-stamped
// QuickTime clip first in name order.
void make_mxf_folder(const MxfRun& run, const std::filesystem::path& folder);

// The answers of a run over `folder`: its path, the rate, the frame handles, the sequence name.
std::string mxf_answers(const MxfRun& run, const std::string& folder);

// What the run prints, and the titled list it writes: each event's timecodes worked out by
// counting labels one frame at a time and by turning frames into real time and back with whole
// numbers.
std::string expected_mxf_output(const MxfRun& run);
std::string expected_mxf_list(const MxfRun& run);

// The folder of MXF clips.
std::filesystem::path mxf_folder();
