// Timecode text: any text is refused or gives a value whose label reads back as the same value
// (within the day that labels hold), and a valid label at any rate comes back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "timecode.h"

namespace {

// A label that names a frame at the rate, its fields taken from four bytes.
std::string valid_label(const FrameRate& rate, const std::uint8_t* b) {
  Label label{b[0] % 24, b[1] % 60, b[2] % 60, b[3] % rate.fps};
  // Drop-frame labels skip the first frame numbers of each minute but every tenth.
  std::int64_t skipped = rate.fps / 30 * 2;
  if (rate.drop && label.seconds == 0 && label.minutes % 10 != 0 && label.frames < skipped)
    label.frames = skipped;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d%c%02d", static_cast<int>(label.hours),
                static_cast<int>(label.minutes), static_cast<int>(label.seconds),
                rate.drop ? ';' : ':', static_cast<int>(label.frames));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const FrameRate& rate = fuzz_rate(data[0]);

  std::string label = valid_label(rate, data + 1);
  auto read = timecode_from_text(rate, label);
  fuzz_check(read && timecode_text(*read) == label, "a valid label comes back unchanged");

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
