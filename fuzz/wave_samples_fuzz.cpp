// A sound roll's chunks: any bytes give either no count, or a count of sample frames whose
// sound lies inside the input; nothing is read past the input.

#include <cstddef>
#include <cstdint>

#include "fuzz_inputs.h"
#include "wave_samples.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ClipBytes clip = fuzz_clip(data, size);
  auto samples = wave_samples(clip);
  if (!samples) {
    fuzz_check(!samples.error().empty(), "a file without a count says why");
    return 0;
  }
  fuzz_check(samples->data_offset <= size && samples->data_size <= size - samples->data_offset,
             "the sound lies inside the input");
  fuzz_check(samples->sample_rate > 0, "a count comes with a sample rate");
  return 0;
}
