// The ends of a transport stream: any bytes give either no count, or a count of at least one
// frame at a camera's rate; nothing is read past the input, and no more than a few MiB in all.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "transport_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t read = 0;
  ClipBytes clip{size, [&](std::uint64_t offset, std::span<std::uint8_t> into) {
                   fuzz_check(offset <= size && into.size() <= size - offset,
                              "nothing is read past the input");
                   read += into.size();
                   std::memcpy(into.data(), data + offset, into.size());
                   return true;
                 }};
  auto frames = transport_stream_frames(clip);
  fuzz_check(read <= 9u << 20, "no more than each end is read");
  if (!frames) {
    fuzz_check(!frames.error().empty(), "a stream whose frames cannot be counted says why");
    return 0;
  }
  fuzz_check(frames->frames >= 1, "a counted stream has a frame");
  fuzz_check(frames->rate.num > 0 && frames->rate.den > 0, "a count comes with a rate");
  return 0;
}
