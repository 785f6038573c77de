#include "track_counting.h"

namespace {

// Past this no timecode counts frames a second; counting_of refuses it too.
constexpr std::uint64_t kMaxFps = 1000;

}  // namespace

std::expected<TrackCounting, std::string> track_counting(const TrackTimecode& track) {
  if (track.time_scale == 0 || track.frame_duration == 0)
    return std::unexpected("its timecode track gives no frame rate");
  const std::uint64_t scale = track.time_scale, duration = track.frame_duration;
  const std::uint64_t nominal = (2 * scale + duration) / (2 * duration);
  if (nominal == 0 || nominal > kMaxFps)
    return std::unexpected("its timecode track's frames last " + std::to_string(duration) + "/" +
                           std::to_string(scale) + " s, which no clock counts");
  const int fps = static_cast<int>(nominal);
  const TrueRate rate{track.time_scale, track.frame_duration};
  // counting_of refuses only a drop-frame flag at a rate that no clock drops frames at.
  const Counting counting = counting_of(fps, track.drop, rate).value_or(Counting{fps, false, rate});
  const bool agrees = track.frames_per_second == nominal || track.frames_per_second + 1 == nominal;
  return TrackCounting{counting, !agrees, track.drop && !counting.drop};
}
