// Timecode conversions per second at 29.97 drop frame: a label to its frame number, and back.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "timecode.h"

namespace {

const FrameRate& ntsc() {
  return *frame_rate("29.97");
}

// Labels spread over a day, so that every branch of the drop-frame count is taken.
std::vector<std::string> labels() {
  std::vector<std::string> all;
  for (std::int64_t n = 1; n < 2'589'408; n += 7919) all.push_back(timecode_text({&ntsc(), n}));
  return all;
}

void label_to_frames(benchmark::State& state) {
  std::vector<std::string> texts = labels();
  std::size_t i = 0;
  for (auto _ : state) {
    auto value = timecode_from_text(ntsc(), texts[i]);
    benchmark::DoNotOptimize(value);
    if (++i == texts.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(label_to_frames);

void frames_to_label(benchmark::State& state) {
  std::int64_t n = 1;
  for (auto _ : state) {
    std::string text = timecode_text({&ntsc(), n});
    benchmark::DoNotOptimize(text);
    n = n % 2'589'407 + 7919;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(frames_to_label);

}  // namespace
