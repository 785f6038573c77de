// Reads the start of a clip's timecode track ROUNDS times, as the list builder does once for a
// clip without an XMP or MXF start timecode, and prints the microseconds one read takes:
//
//   track_start_bench CLIP ROUNDS

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "clip_file.h"
#include "quicktime_clip.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: track_start_bench CLIP ROUNDS\n");
    return 2;
  }
  const long rounds = std::atol(argv[2]);
  const auto begin = std::chrono::steady_clock::now();
  for (long i = 0; i < rounds; ++i) {
    std::expected<TrackStart, std::string> start;
    auto opened = with_clip_bytes(argv[1], [&](const ClipBytes& clip) {
      start = *read_quicktime_values(clip, false, true).track_start;
    });
    if (!opened || !start) {
      std::fprintf(stderr, "%s: %s\n", argv[1], (!opened ? opened.error() : start.error()).c_str());
      return 1;
    }
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - begin;
  std::printf("%.2f\n", spent.count() / static_cast<double>(rounds));
}
