// A clip's boxes: any bytes give either no start, or a start whose first sample's frame number is
// the four bytes of the input at the offset that the clip's tables or fragments gave; and either
// no picture or a count of its frames. Nothing is read past the input.

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "quicktime_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ClipBytes clip = fuzz_clip(data, size);
  QuickTimeValues values = read_quicktime_values(clip, true, true);
  const auto& picture = *values.picture_frames;
  if (picture)
    fuzz_check(picture->frames >= 0, "a picture has no fewer than no frames");
  else
    fuzz_check(!picture.error().empty(), "a file whose frames cannot be counted says why");
  const auto& start = *values.track_start;
  if (!start) {
    fuzz_check(!start.error().empty(), "a file without a start says why");
    return 0;
  }
  fuzz_check(start->offset <= size && size - start->offset >= 4,
             "the frame number lies inside the input");
  const std::uint8_t* at = data + start->offset;
  const std::uint32_t frame =
      std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
  fuzz_check(start->sample_number == frame, "the frame number is the four bytes at the offset");
  fuzz_check(start->time_scale > 0 && start->frame_duration > 0, "a start comes with a frame rate");
  return 0;
}
