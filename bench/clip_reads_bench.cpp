// Reads from a clip's file what the list builder reads after ExifTool's run on a QuickTime or
// MP4 clip with a video track and a timecode track (its picture's frames and the start of its
// timecode track), once, and prints them. bench/run counts the opens and reads it makes of the
// clip with strace:
//
//   clip_reads_bench CLIP

#include <cstdio>

#include "file_values.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: clip_reads_bench CLIP\n");
    return 2;
  }
  ClipTags tags;
  tags.quicktime_video = true;
  tags.timecode_track = true;
  add_file_values(tags, argv[1], *frame_rate("29.97"));
  if (!tags.picture_frames || !*tags.picture_frames || !tags.track_start || !*tags.track_start) {
    std::fprintf(stderr, "%s: %s\n", argv[1],
                 tags.picture_frames && !*tags.picture_frames ? tags.picture_frames->error().c_str()
                 : tags.track_start && !*tags.track_start     ? tags.track_start->error().c_str()
                                                              : "nothing was read");
    return 1;
  }
  std::printf("%lld frames, timecode frame %lld\n",
              static_cast<long long>((*tags.picture_frames)->frames),
              static_cast<long long>((*tags.track_start)->frame_number));
}
