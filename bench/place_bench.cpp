// place_bench: the record day alone, placing the events of a card of many one-second clips at
// 25 fps, clip n in hour ((n - 1) mod 23) + 1 after the clips already there.
//
//   place_bench CLIPS   places CLIPS events and prints the seconds it took

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "clip_timing.h"
#include "record_day.h"
#include "timecode.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: place_bench CLIPS\n", stderr);
    return 2;
  }
  const long clips = std::strtol(argv[1], nullptr, 10);
  const FrameRate& rate = *frame_rate("25");
  ClipTiming timing =
      clip_times({"14:02:11:00", "1", std::nullopt}, rate, *make_handles(rate, "0"));
  if (!timing.times) return 1;
  RecordDay day(rate);
  long placed = 0;
  auto begin = std::chrono::steady_clock::now();
  for (long n = 1; n <= clips; ++n)
    if (day.place(*timing.times, n)) ++placed;
  auto end = std::chrono::steady_clock::now();
  if (placed != clips) {
    std::fprintf(stderr, "place_bench: placed %ld of %ld clips\n", placed, clips);
    return 1;
  }
  std::printf("%.6f\n", std::chrono::duration<double>(end - begin).count());
  return 0;
}
