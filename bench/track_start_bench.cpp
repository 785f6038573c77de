// Reads the start of a clip's timecode track ROUNDS times, as the list builder does once for a
// clip without an XMP or MXF start timecode, and prints the microseconds one read takes:
//
//   track_start_bench CLIP ROUNDS

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "quicktime_timecode.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: track_start_bench CLIP ROUNDS\n");
    return 2;
  }
  const long rounds = std::atol(argv[2]);
  const auto begin = std::chrono::steady_clock::now();
  for (long i = 0; i < rounds; ++i) {
    auto start = read_timecode_track_start(argv[1]);
    if (!start) {
      std::fprintf(stderr, "%s: %s\n", argv[1], start.error().c_str());
      return 1;
    }
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - begin;
  std::printf("%.2f\n", spent.count() / static_cast<double>(rounds));
}
