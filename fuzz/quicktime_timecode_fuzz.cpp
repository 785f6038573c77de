// A clip's boxes: any bytes give either no start, or a start whose first sample's frame number is
// the four bytes of the input at the offset that the clip's tables or fragments gave; and either
// no picture or a count of its frames. Nothing is read past the input. Read together through the
// buffer that a clip's file is read with, the two values are those that each gives read alone.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "clip_buffer.h"
#include "fuzz_inputs.h"
#include "quicktime_clip.h"

namespace {

template <class T>
bool same_value(const std::expected<T, std::string>& a, const std::expected<T, std::string>& b,
                bool (*equal)(const T&, const T&)) {
  if (a.has_value() != b.has_value()) return false;
  return a ? equal(*a, *b) : a.error() == b.error();
}

bool same_frames(const PictureFrames& a, const PictureFrames& b) {
  return a.frames == b.frames && a.rate.num == b.rate.num && a.rate.den == b.rate.den;
}

bool same_start(const TrackStart& a, const TrackStart& b) {
  return a.frame_number == b.frame_number && a.sample_number == b.sample_number &&
         a.time_scale == b.time_scale && a.frame_duration == b.frame_duration &&
         a.frames_per_second == b.frames_per_second && a.drop_frame == b.drop_frame &&
         a.offset == b.offset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ClipBytes clip = fuzz_clip(data, size);
  const auto picture = *read_quicktime_values(clip, true, false).picture_frames;
  const auto start = *read_quicktime_values(clip, false, true).track_start;

  ClipBuffer buffer(size, [&](std::uint64_t offset, std::span<std::uint8_t> into) {
    fuzz_check(offset <= size && into.size() <= size - offset,
               "the buffer reads nothing past the input");
    std::memcpy(into.data(), data + offset, into.size());
    return std::optional(into.size());
  });
  QuickTimeValues together = read_quicktime_values(buffer.bytes(), true, true);
  fuzz_check(same_value(picture, *together.picture_frames, same_frames) &&
                 same_value(start, *together.track_start, same_start),
             "read together through the buffer, the values are those read alone");

  if (picture)
    fuzz_check(picture->frames >= 0, "a picture has no fewer than no frames");
  else
    fuzz_check(!picture.error().empty(), "a file whose frames cannot be counted says why");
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
