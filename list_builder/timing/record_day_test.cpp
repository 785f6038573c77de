#include "record_day.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// An event of `frames` frames from 10:00:00:00 on the source side.
EventTimes event_of(const FrameRate& rate, std::int64_t frames) {
  const Timecode in{&rate, frames_from_label(rate, {10, 0, 0, 0}) + 1};
  return {in, {&rate, in.number + frames}, in, in};
}

// The frames of a length given as a label, "01:30:00:00".
std::int64_t frames_of(const FrameRate& rate, const std::string& label) {
  return timecode_from_text(rate, label)->number - 1;
}

struct Layout {
  std::string_view name;
  std::string_view rate;
  std::vector<std::string> lengths;  // clip 1, 2, ... as labels
  std::vector<std::string> ins;      // their record ins; "" for a clip the day has no room for
};

const Layout kLayouts[] = {
    {"free hours",
     "25",
     {"00:00:10:00", "00:59:59:24", "00:00:01:00"},
     {"01:00:00:00", "02:00:00:00", "03:00:00:00"}},
    // Clip 2 ends on a whole second, so clip 3 starts right there and pushes clip 4 on in turn;
    // clip 5's hour is free again.
    {"a clip longer than an hour",
     "25",
     {"00:10:00:00", "01:30:00:00", "00:45:00:00", "00:00:10:00", "00:00:10:00"},
     {"01:00:00:00", "02:00:00:00", "03:30:00:00", "04:15:00:00", "05:00:00:00"}},
    // 23.5 hours cannot fit in the day; one of exactly 23 hours ends at 24:00:00:00.
    {"a day too long", "24", {"23:30:00:00"}, {""}},
    {"the whole day", "24", {"23:00:00:00", "00:00:00:01"}, {"01:00:00:00", ""}},
    // Nothing is free from clip 3's hour to the end of the day, so it goes before its hour;
    // clip 4 fills the rest up to clip 2's record in. The day's last ten minutes take clip 6,
    // not clip 5, which is a frame longer.
    {"the search goes on from the day's start",
     "25",
     {"00:10:00:00", "21:50:00:00", "00:30:00:00", "00:20:00:00", "00:10:00:01", "00:10:00:00"},
     {"01:00:00:00", "02:00:00:00", "01:10:00:00", "01:40:00:00", "", "23:50:00:00"}},
    // Clip 1 ends a frame before 01:01:00, whose first label at drop frame is ;02.
    {"drop frame at the skipped labels",
     "29.97",
     {"00:00:59;29", "00:00:10;00", "00:00:10;00", "00:00:10;00", "00:00:10;00", "00:00:10;00",
      "00:00:10;00", "00:00:10;00", "00:00:10;00", "00:00:10;00", "00:00:10;00", "00:00:10;00",
      "00:00:10;00", "00:00:10;00", "00:00:10;00", "00:00:10;00", "00:00:10;00", "00:00:10;00",
      "00:00:10;00", "00:00:10;00", "00:00:10;00", "00:00:10;00", "00:00:10;00", "00:00:10;00"},
     {"01:00:00;00", "02:00:00;00", "03:00:00;00", "04:00:00;00", "05:00:00;00", "06:00:00;00",
      "07:00:00;00", "08:00:00;00", "09:00:00;00", "10:00:00;00", "11:00:00;00", "12:00:00;00",
      "13:00:00;00", "14:00:00;00", "15:00:00;00", "16:00:00;00", "17:00:00;00", "18:00:00;00",
      "19:00:00;00", "20:00:00;00", "21:00:00;00", "22:00:00;00", "23:00:00;00", "01:01:00;02"}},
    // Clip 1 runs four frames into clip 2's hour, so clip 2 starts at its next whole second.
    {"drop frame, past the start of the next hour",
     "59.94",
     {"01:00:00;04", "00:00:01;00"},
     {"01:00:00;00", "02:00:01;00"}},
};

TEST(RecordDay, PlacesEachClipAtItsHourOrAfterTheEventsInIt) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    const FrameRate& rate = *frame_rate(layout.rate);
    RecordDay day(rate);
    for (std::size_t i = 0; i < layout.lengths.size(); ++i) {
      SCOPED_TRACE("clip " + std::to_string(i + 1));
      auto placed = day.place(event_of(rate, frames_of(rate, layout.lengths[i])),
                              static_cast<std::int64_t>(i) + 1);
      ASSERT_EQ(placed.has_value(), !layout.ins[i].empty());
      if (placed) {
        EXPECT_EQ(timecode_text(placed->recTCIN), layout.ins[i]);
      }
    }
  }
}

TEST(RecordDay, Clip24FollowsClip1OnTheFirstWholeSecond) {
  for (std::string_view text : {"23.98", "25", "29.97", "50", "59.94", "60"}) {
    SCOPED_TRACE(text);
    const FrameRate& rate = *frame_rate(text);
    RecordDay day(rate);
    // Ten seconds and a frame: clip 1 ends a frame into 01:00:10, so clip 24 starts at 01:00:11.
    const std::int64_t length = 10 * rate.fps + 1;
    for (std::int64_t n = 1; n <= 25; ++n) {
      auto placed = day.place(event_of(rate, length), n);
      ASSERT_TRUE(placed);
      const std::string in = timecode_text(placed->recTCIN);
      if (n <= 23) {
        EXPECT_EQ(placed->recTCIN.number, day.home_start(n).number);
      }
      EXPECT_EQ(in.substr(0, 8), n == 24 ? "01:00:11" : n == 25 ? "02:00:11" : in.substr(0, 8));
      EXPECT_EQ(placed->recTCOUT.number - placed->recTCIN.number, length);
    }
  }
}

// The first frame of each whole second of the day, found by reading every frame's label.
std::vector<std::int64_t> whole_seconds(const FrameRate& rate) {
  std::vector<std::int64_t> starts;
  std::int64_t seen = -1;
  const std::int64_t end = frames_from_label(rate, {24, 0, 0, 0});
  for (std::int64_t f = frames_from_label(rate, {1, 0, 0, 0}); f < end; ++f) {
    const Label l = label_from_frames(rate, f);
    const std::int64_t second = (l.hours * 60 + l.minutes) * 60 + l.seconds;
    if (second != seen) starts.push_back(f);
    seen = second;
  }
  starts.push_back(end);
  return starts;
}

// The rule read plainly: from the home hour's first second, jump past every event in the way.
struct PlainDay {
  std::vector<std::int64_t> seconds;  // whole_seconds()
  std::vector<std::pair<std::int64_t, std::int64_t>> events;

  std::optional<std::int64_t> fit(std::size_t from, std::size_t to, std::int64_t frames) const {
    for (std::size_t s = from; s < to;) {
      const std::int64_t in = seconds[s], out = in + frames;
      if (out > seconds.back()) return std::nullopt;
      bool clear = true;
      for (const auto& [a, b] : events)
        if (in < b && a < out) {
          clear = false;
          while (s < to && seconds[s] < b) ++s;
          break;
        }
      if (clear) return in;
    }
    return std::nullopt;
  }

  std::optional<std::int64_t> place(std::int64_t frames, std::int64_t clip_num) {
    const std::size_t home = static_cast<std::size_t>((clip_num - 1) % 23 * 3600);
    auto in = fit(home, seconds.size() - 1, frames);
    if (!in) in = fit(0, home, frames);
    if (in) events.emplace_back(*in, *in + frames);
    return in;
  }
};

TEST(RecordDay, AgreesWithThePlainRuleOnRandomCards) {
  std::mt19937_64 random(35);
  for (std::string_view text : {"25", "29.97", "59.94"}) {
    const FrameRate& rate = *frame_rate(text);
    const PlainDay empty{whole_seconds(rate), {}};
    // Short clips, a mix with clips of hours, and more than a day of footage.
    for (std::int64_t longest_seconds : {90, 5400, 4 * 3600}) {
      SCOPED_TRACE(std::string(text) + ", clips up to " + std::to_string(longest_seconds) + " s");
      RecordDay day(rate);
      PlainDay plain = empty;
      std::uniform_int_distribution<std::int64_t> length(1, longest_seconds * rate.fps);
      for (std::int64_t n = 1; n <= 400; ++n) {
        const std::int64_t frames = length(random);
        auto placed = day.place(event_of(rate, frames), n);
        auto expected = plain.place(frames, n);
        ASSERT_EQ(placed.has_value(), expected.has_value()) << "clip " << n;
        if (placed) {
          ASSERT_EQ(placed->recTCIN.number - 1, *expected) << "clip " << n;
        }
      }
    }
  }
}

}  // namespace
