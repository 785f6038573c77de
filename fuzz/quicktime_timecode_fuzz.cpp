// A clip's boxes: any bytes give either no start, or a start whose frame number is the four
// bytes of the input at the offset that the clip's tables gave; nothing is read past the input.

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "quicktime_timecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ClipBytes clip = fuzz_clip(data, size);
  auto start = timecode_track_start(clip);
  if (!start) {
    fuzz_check(!start.error().empty(), "a file without a start says why");
    return 0;
  }
  fuzz_check(start->offset <= size && size - start->offset >= 4,
             "the frame number lies inside the input");
  const std::uint8_t* at = data + start->offset;
  const std::uint32_t frame =
      std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
  fuzz_check(start->frame_number == frame, "the frame number is the four bytes at the offset");
  fuzz_check(start->time_scale > 0 && start->frame_duration > 0, "a start comes with a frame rate");
  return 0;
}
