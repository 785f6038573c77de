// kestrune_main on whole shooting days, run end to end: every event lies on the record side's one
// day without touching another, a clip starts at its hour where that is free, the list stands in
// record order, and one reader and all of them give the same bytes. The list is read here on its
// own terms, by the labels it holds, with none of Kestrune's own timecode code.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "desktop_scene.h"

namespace fs = std::filesystem;

namespace {

// Clips as the walk takes them: a length in seconds each.
struct DayCase {
  std::string name;
  std::string rate;  // the menu's letter
  std::vector<std::uint32_t> seconds;
  // Clips that the day has no room for, by number.
  std::set<int> no_room = {};
  // A line the run must say.
  std::string said = "";
};

void PrintTo(const DayCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<std::uint32_t> short_clips(int count) {
  return std::vector<std::uint32_t>(static_cast<std::size_t>(count), 1);
}

// A clip of 1.5 hours as clip 2 among short ones: clip 3 starts where it ends.
std::vector<std::uint32_t> with_a_long_clip() {
  std::vector<std::uint32_t> clips = short_clips(30);
  clips[1] = 5400;
  return clips;
}

const DayCase kDays[] = {
    {"TwentyThreeShortClips", "c", short_clips(23)},
    {"TwentyFourShortClips",
     "c",
     short_clips(24),
     {},
     "The list has 24 clips: past the 23rd, each clip follows the clips already in its hour, so "
     "clip 24 follows clip 1 in hour 1."},
    {"FortySevenShortClips", "c", short_clips(47)},
    {"ThreeHundredShortClips",
     "c",
     short_clips(300),
     {},
     "The list has 300 clips: past the 23rd, each clip follows the clips already in its hour, so "
     "clip 24 follows clip 1 in hour 1 and clip 25 follows clip 2 in hour 2."},
    {"FortySevenShortClipsAtDropFrame", "d", short_clips(47)},
    {"ALongClipAmongShortOnes", "c", with_a_long_clip()},
    {"ALongClipAmongShortOnesAtDropFrame", "g", with_a_long_clip()},
    // Three clips of ten hours fill 01:00:00:00 to 21:00:00:00; the third has no room, the short
    // one after it goes on from where the second ends.
    {"MoreThanADayOfFootage",
     "c",
     {36000, 36000, 36000, 60},
     {3},
     "The list's record side is full: its one day, from 01:00:00:00 to 24:00:00:00, has no room "
     "for \"C0003.mov\" (clip 3, 09:59:59:21 long), so it has no event. List the folder in parts "
     "of less than 23 hours of clips each."},
};

// The menu letters' nominal frames a second and drop frame.
struct Rate {
  std::int64_t fps;
  bool drop;
};
Rate rate_of(const std::string& letter) {
  if (letter == "c") return {25, false};
  if (letter == "d") return {30, true};
  return {60, true};  // "g", 59.94
}

// The frame a label names, by the drop-frame rule as SMPTE gives it.
std::int64_t frames_of(const std::string& label, Rate rate) {
  const std::int64_t h = std::stoll(label.substr(0, 2)), m = std::stoll(label.substr(3, 2)),
                     s = std::stoll(label.substr(6, 2)), f = std::stoll(label.substr(9, 2));
  const std::int64_t minutes = h * 60 + m;
  std::int64_t frames = (minutes * 60 + s) * rate.fps + f;
  if (rate.drop) frames -= rate.fps / 15 * (minutes - minutes / 10);
  return frames;
}

struct Event {
  int number;
  std::int64_t source_in, source_out, in, out;
  std::string record_in;
};

// The events of a titled list, in the order it holds them.
std::vector<Event> events_of(const std::string& list, Rate rate) {
  static const std::regex line(
      R"(0{5}([0-9]+)  .* V     C        (\S{11}) (\S{11}) (\S{11}) (\S{11})\r)");
  std::vector<Event> events;
  std::smatch m;
  for (auto at = list.cbegin(); std::regex_search(at, list.cend(), m, line); at = m[0].second)
    events.push_back({std::stoi(m[1]), frames_of(m[2], rate), frames_of(m[3], rate),
                      frames_of(m[4], rate), frames_of(m[5], rate), m[4]});
  return events;
}

class RecordDayEndToEnd : public DesktopScene, public ::testing::WithParamInterface<DayCase> {
 protected:
  // The list of a run on `processors`, or on every processor the test may use.
  std::string list_on(const std::string& processors, std::string& output) {
    fs::remove(list_);
    std::vector<std::string> argv{KESTRUNE_MAIN};
    if (!processors.empty()) argv = {"/usr/bin/taskset", "-c", processors, KESTRUNE_MAIN};
    ProgramOptions o = options(clips_.string() + "\n" + GetParam().rate + "\n2\nday\n");
    o.timeout = std::chrono::seconds(110);
    ProgramRun run = run_program(argv, o);
    EXPECT_EQ(run.status, 0) << run.output;
    output = run.output;
    return read_file(list_);
  }
};

TEST_P(RecordDayEndToEnd, PlacesEveryClipOnTheDayWithoutOverlap) {
  const DayCase& c = GetParam();
  char name[32];
  for (std::size_t i = 0; i < c.seconds.size(); ++i) {
    std::snprintf(name, sizeof name, "C%04zu.mov", i + 1);
    write_clip(clips_ / name, 1, c.seconds[i], "10:00:00:00");
  }
  std::string output, all_output;
  const std::string one = list_on("0", output);
  const std::string all = list_on("", all_output);
  EXPECT_EQ(one, all) << "one reader and all of them give other lists";
  EXPECT_EQ(output, all_output);
  if (!c.said.empty()) {
    EXPECT_NE(output.find(c.said), std::string::npos) << output;
  }

  const Rate rate = rate_of(c.rate);
  const std::vector<Event> events = events_of(one, rate);
  ASSERT_EQ(events.size(), c.seconds.size() - c.no_room.size()) << one;
  const std::int64_t day_start = frames_of("01:00:00:00", rate);
  const std::int64_t day_end = frames_of("24:00:00:00", rate);
  std::int64_t above = day_start;  // the latest record out of the events above
  std::set<int> numbers;
  for (const Event& e : events) {
    SCOPED_TRACE("event " + std::to_string(e.number) + " at " + e.record_in);
    numbers.insert(e.number);
    EXPECT_FALSE(c.no_room.contains(e.number));
    EXPECT_EQ(e.out - e.in, e.source_out - e.source_in);
    EXPECT_GT(e.out, e.in);
    EXPECT_GE(e.in, above) << "it starts before an event above it ends";
    EXPECT_LE(e.out, day_end);
    above = std::max(above, e.out);
    // On the first label of a whole second.
    const std::string ff = e.record_in.substr(9, 2), ss = e.record_in.substr(6, 2);
    const bool skipped_start = rate.drop && ss == "00" && std::stoi(e.record_in.substr(3, 2)) % 10;
    EXPECT_EQ(ff, skipped_start ? (rate.fps == 30 ? "02" : "04") : "00");
  }
  EXPECT_EQ(numbers.size(), events.size()) << "an event number twice";
  // A clip whose home hour's first frame no clip before it covers starts right there.
  for (const Event& e : events) {
    const std::int64_t hour = (e.number - 1) % 23 + 1;
    const std::int64_t home =
        frames_of((hour < 10 ? "0" : "") + std::to_string(hour) + ":00:00:00", rate);
    const bool free = std::none_of(events.begin(), events.end(), [&](const Event& before) {
      return before.number < e.number && before.in <= home && home < before.out;
    });
    if (free) {
      EXPECT_EQ(e.in, home) << "clip " << e.number << " is not at its free hour";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Days, RecordDayEndToEnd, ::testing::ValuesIn(kDays),
                         [](const auto& info) { return info.param.name; });

}  // namespace
