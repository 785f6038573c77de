#include "picture_frames.h"

#include <numeric>

#include "quicktime_samples.h"
#include "rational.h"

namespace {

// A time scale over a frame's duration in it, as a fraction in lowest terms.
TrueRate frame_rate_of(std::uint32_t scale, std::uint32_t duration) {
  if (scale == 0 || duration == 0) return {};
  const std::uint32_t common = std::gcd(scale, duration);
  return {scale / common, duration / common};
}

// The frames of the fragments' length that the movie gives, at the duration that the video
// track's fragments default to, or else that of its first samples.
std::optional<PictureFrames> fragments_length(Walker& w, const Movie& movie, const Track& video) {
  if (!movie.fragment_duration || movie.scale == 0) return std::nullopt;
  std::uint32_t duration = video.defaults.duration;
  if (duration == 0)
    (void)each_sample_run(w, movie, video,
                          [&](const SampleRun& run) -> std::expected<bool, std::string> {
                            duration = run.duration;
                            return run.count == 0;
                          });
  const TrueRate rate = frame_rate_of(video.media_scale, duration);
  if (rate.num == 0) return std::nullopt;
  auto frames = rescale(Wide{*movie.fragment_duration}, rate.num, Wide{movie.scale} * rate.den,
                        Rounding::nearest);
  if (!frames || *frames > std::int64_t{1} << 45) return std::nullopt;
  return PictureFrames{*frames, rate};
}

}  // namespace

std::expected<PictureFrames, std::string> quicktime_picture_frames(Walker& w, const Movie& movie,
                                                                   MoviePicture& picture) {
  const Track* video = picture.video();
  if (video == nullptr) return std::unexpected("it has no video track");
  const auto& shown = picture.shown();
  if (!shown) {
    if (auto length = fragments_length(w, movie, *video)) return *length;
    return std::unexpected(shown.error());
  }
  return PictureFrames{shown->frames, frame_rate_of(shown->media_scale, shown->sample_duration)};
}
