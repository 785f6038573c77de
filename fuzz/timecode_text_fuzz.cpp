// Timecode text: any text is refused or gives a value whose label reads back as the same value
// (within the day that labels hold), and a valid label at any rate comes back unchanged. A
// clip's own start, any count at any clip rate, listed at a rate that counts as it does, gives
// back its label; listed at any rate it is a frame within the day.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "clip_start.h"
#include "fuzz_inputs.h"
#include "rational.h"
#include "timecode.h"

namespace {

// A label that names a frame at the rate, its fields taken from four bytes.
std::string valid_label(const FrameRate& rate, const std::uint8_t* b) {
  Label label{b[0] % 24, b[1] % 60, b[2] % 60, b[3] % rate.fps};
  // Drop-frame labels skip the first frame numbers of each minute but every tenth.
  std::int64_t skipped = dropped_per_minute(rate.fps, rate.drop);
  if (label.seconds == 0 && label.minutes % 10 != 0 && label.frames < skipped)
    label.frames = skipped;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d%c%02d", static_cast<int>(label.hours),
                static_cast<int>(label.minutes), static_cast<int>(label.seconds),
                rate.drop ? ';' : ':', static_cast<int>(label.frames));
  return text;
}

// A clip's counting and the menu rate that counts exactly as it does.
struct ClipRate {
  Counting counting;
  const char* list;
};
constexpr ClipRate kClipRates[] = {
    {{24, false, {24000, 1001}}, "24"},   {{24, false, {24, 1}}, "23.98"},
    {{25, false, {25, 1}}, "25"},         {{30, false, {30000, 1001}}, "30"},
    {{30, true, {30000, 1001}}, "29.97"}, {{30, false, {30, 1}}, "30"},
    {{50, false, {50, 1}}, "50"},         {{60, true, {60000, 1001}}, "59.94"},
    {{60, false, {60000, 1001}}, "60"},
};

void check_clip_start(const std::uint8_t* b, const FrameRate& any_rate) {
  const ClipRate& clip = kClipRates[b[0] % std::size(kClipRates)];
  const FrameRate& own = *frame_rate(clip.list);
  const FrameRate counting_rate{"", clip.counting.fps, 1, 1, clip.counting.drop};
  const std::int64_t day = frames_from_label(counting_rate, {24, 0, 0, 0});
  const std::int64_t count =
      static_cast<std::int64_t>(std::uint32_t(b[1]) << 24 | std::uint32_t(b[2]) << 16 |
                                std::uint32_t(b[3]) << 8 | b[4]) %
      day;
  const Label label = label_from_frames(counting_rate, count);
  const Timecode listed = start_at_rate({count, clip.counting}, own);
  const Label back = label_from_frames(own, listed.number - 1);
  fuzz_check(back.hours == label.hours && back.minutes == label.minutes &&
                 back.seconds == label.seconds && back.frames == label.frames &&
                 listed.number - 1 == count,
             "a clip's count listed at a rate that counts as it does gives back its label");
  auto again = start_from_label(label, clip.counting);
  fuzz_check(again && again->start.frames == count && !again->skipped,
             "a clip's label names its count");
  const Timecode elsewhere = start_at_rate({count, clip.counting}, any_rate);
  fuzz_check(
      elsewhere.number >= 1 && elsewhere.number <= frames_from_label(any_rate, {24, 0, 0, 0}),
      "a clip's start is a frame within the day at any rate");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const FrameRate& rate = fuzz_rate(data[0]);

  std::string label = valid_label(rate, data + 1);
  auto read = timecode_from_text(rate, label);
  fuzz_check(read && timecode_text(*read) == label, "a valid label comes back unchanged");

  if (size >= 10) check_clip_start(data + 5, rate);

  std::string_view text(reinterpret_cast<const char*>(data + 5), size - 5);
  auto value = timecode_from_text(rate, text);
  if (!value) return 0;
  fuzz_check(value->number >= 1, "a timecode text gives a frame at or after 00:00:00:00");
  std::string label_of_value = timecode_text(*value);
  fuzz_check(label_of_value.size() == 11, "a label has two digits a field");
  auto back = timecode_from_text(rate, label_of_value);
  fuzz_check(back.has_value(), "the label of a value reads back");
  std::int64_t day = frames_from_label(rate, {24, 0, 0, 0});
  fuzz_check((value->number - back->number) % day == 0, "the label reads back as the same value");
  return 0;
}
