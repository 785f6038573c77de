// A RED file's end block, frame index, atoms and header directory: any bytes give either no
// count, with a reason, or a count of frames that the input has room for, and a start timecode
// no longer than a directory; nothing is read past the input.

#include <cstddef>
#include <cstdint>

#include "fuzz_inputs.h"
#include "red_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ClipBytes clip = fuzz_clip(data, size);
  auto frames = red_frames(clip);
  if (!frames)
    fuzz_check(!frames.error().empty(), "a file without a count says why");
  else
    // Every frame has an index entry of 4 bytes, or an atom of at least 8.
    fuzz_check(*frames > 0 && static_cast<std::uint64_t>(*frames) <= size / 4,
               "the input has room for every frame counted");
  if (auto start = red_start_timecode(clip))
    fuzz_check(start->size() < 2048, "a start timecode lies inside its directory");
  return 0;
}
