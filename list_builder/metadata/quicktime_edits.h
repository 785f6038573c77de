#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "quicktime_movie.h"

// What a movie shows of its tracks through their edit lists ('elst'): each edit shows the media
// from its media time on for its duration, or nothing (an empty edit). A frame is shown when its
// presentation time lies inside an edit, as editing systems and ffmpeg count them; a track
// without an edit list shows all its samples from the movie's start.

// A moment of the movie: `movie` units of the movie's scale and `media` units of a track's.
struct MovieTime {
  std::int64_t movie = 0;
  std::int64_t media = 0;
};

// The frames a video track's edits show, and when the first of them is shown.
struct ShownPicture {
  std::int64_t frames = 0;
  MovieTime first;
  // The picture's rate as its samples give it: media units a second over the first sample's
  // duration (0 where it has no samples).
  std::uint32_t media_scale = 0, sample_duration = 0;
};

std::expected<ShownPicture, std::string> shown_picture(Walker& w, const Movie& movie,
                                                       const Track& video);

// The movie's video track (the first) and what it shows, walked for once, when first asked for:
// the picture's frames and the timecode's start both need it, and in a fragmented file the walk
// takes in every fragment.
class MoviePicture {
 public:
  MoviePicture(Walker& w, const Movie& movie);
  // The video track, or nothing.
  const Track* video() const { return video_; }
  // What it shows: only where there is a video track.
  const std::expected<ShownPicture, std::string>& shown();

 private:
  Walker& w_;
  const Movie& movie_;
  const Track* video_;
  std::optional<std::expected<ShownPicture, std::string>> shown_;
};

// The frames of a timecode track, `frame_scale` units a second and `frame_duration` units a
// frame, from its first sample to the frame it shows at `when` (a moment in the media units of
// `video`): negative where the picture starts before the timecode.
std::expected<std::int64_t, std::string> timecode_frames_at(
    Walker& w, const Movie& movie, const Track& timecode, std::uint32_t video_scale, MovieTime when,
    std::uint32_t frame_scale, std::uint32_t frame_duration);
