/*
 * Works out how a timecode track counts from the rate it describes, or says in words why it
 * cannot.
 */
#include "track_counting.h"

std::expected<TrackCounting, std::string> track_counting(const TrackTimecode& track) {
  // A zero in either value leaves no rate to round, so it gets an error of its own.
  if (track.time_scale == 0 || track.frame_duration == 0)
    return std::unexpected("its timecode track gives no frame rate");
  const int fps = nominal_fps({track.time_scale, track.frame_duration});
  if (fps == 0)
    return std::unexpected("its timecode track's frames last " +
                           std::to_string(track.frame_duration) + "/" +
                           std::to_string(track.time_scale) + " s, which no clock counts");
  auto counting = counting_of(fps, track.drop, {track.time_scale, track.frame_duration});
  if (!counting)
    return std::unexpected("its timecode track counts " + std::to_string(fps) +
                           " frames a second in drop frame, which no clock does");
  const std::uint32_t nominal = static_cast<std::uint32_t>(fps);
  // At a nominal 30, a byte of 29 or 30 agrees, while 28 or 31 does not.
  const bool agrees = track.frames_per_second == nominal || track.frames_per_second + 1 == nominal;
  return TrackCounting{*counting, !agrees};
}
