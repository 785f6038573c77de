// The handles answer: an answer is refused or is a whole number of frames, and a clip of any
// length, trimmed by those handles, either gets an event that runs forward or none.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "clip_timing.h"
#include "fuzz_inputs.h"

namespace {

// The number that a handles answer of digits means, or -1 when it is something else.
std::int64_t digits_value(std::string_view answer) {
  if (answer.empty()) return -1;
  std::int64_t n = 0;
  for (char c : answer) {
    if (c < '0' || c > '9') return -1;
    if (n > 1'000'000'000) return -2;  // past what the reader takes
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const FrameRate& rate = fuzz_rate(data[0]);
  std::string_view answer(reinterpret_cast<const char*>(data + 1), size - 1);
  auto handles = make_handles(rate, answer);
  std::int64_t digits = digits_value(answer);
  if (!handles) {
    fuzz_check(digits < 0 || digits > 999'999'999, "every small whole number is taken");
    return 0;
  }
  fuzz_check(digits >= 0, "only a whole number is taken");
  fuzz_check(handles->number - 1 == digits, "the handles are the number of frames typed");

  // A clip of one hour and of one frame at 10:00:00:00, with these handles.
  for (const char* duration : {"3600", "0.01"}) {
    ClipTags tags;
    tags.start = "10:00:00:00";
    tags.duration = duration;
    ClipTiming timing = clip_times(tags, rate, *handles);
    if (timing.times)
      fuzz_check(timing.times->newStartTC.number < timing.times->newEndTC.number &&
                     timing.times->recTCIN.number < timing.times->recTCOUT.number,
                 "an event runs forward");
  }
  return 0;
}
