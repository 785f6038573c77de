// An image sequence's timecode fields as ExifTool prints them: any texts give either no
// timecode or a label of BCD digits, and a run timed from them, at any list's rate, starts
// inside the day and is as long as its frames.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clip_timing.h"
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const FrameRate& rate = fuzz_rate(data[0]);
  const std::int64_t frames = 2 + data[1] % 64;
  // The fields, apart by new lines, in the order FrameTags holds them.
  std::vector<std::string> fields;
  std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  for (std::size_t end; fields.size() < 7 && (end = text.find('\n')) != std::string_view::npos;) {
    fields.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  fields.resize(7);
  auto field = [&](std::size_t i) {
    return fields[i].empty() ? std::nullopt : std::optional<std::string>(fields[i]);
  };
  FrameTags run{static_cast<std::int64_t>(data[2]) << 20, frames, field(0), field(1), field(2),
                (data[2] & 1) != 0, field(3), field(4), field(5), field(6)};
  if (auto own = frame_timecode(run)) {
    const Label& l = own->label.label;
    fuzz_check(l.hours >= 0 && l.hours <= 39 && l.minutes >= 0 && l.minutes <= 79 &&
                   l.seconds >= 0 && l.seconds <= 79 && l.frames >= 0 && l.frames <= 39,
               "a timecode is of BCD digits under their masks");
  }
  ClipTags tags;
  tags.frame_run = run;
  ClipTiming timing = clip_times(tags, rate, *make_handles(rate, "0"));
  fuzz_check(timing.times.has_value(), "a run of frames always gets an event");
  const std::int64_t day = frames_from_label(rate, {24, 0, 0, 0});
  fuzz_check(timing.times->newStartTC.number >= 1 && timing.times->newStartTC.number <= day,
             "a run starts inside the day");
  fuzz_check(timing.times->recTCOUT.number - timing.times->recTCIN.number == frames,
             "a run is as long as its frames");
  fuzz_check(timing.from == StartFrom::frame_timecode || timing.from == StartFrom::frame_number,
             "a run starts at its timecode or its number");
  return 0;
}
