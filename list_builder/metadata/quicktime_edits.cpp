#include "quicktime_edits.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "quicktime_samples.h"
#include "rational.h"

namespace {

// Bounds for a damaged or hostile file: the edits of a track, and the times an edit list
// names, in the movie's or a track's units (2^48 milliseconds are thousands of years).
constexpr std::size_t kMaxEdits = 64;
constexpr Wide kMaxUnits = Wide{1} << 48;
// More frames than a year at a thousand a second is no clip's.
constexpr std::int64_t kMaxFrames = std::int64_t{1} << 45;

struct Edit {
  std::int64_t start = 0;  // in the movie's units: the durations of the edits before it
  std::uint64_t duration = 0;
  std::int64_t media_time = -1;  // -1 for an empty edit
};

std::expected<std::vector<Edit>, std::string> read_edits(Walker& w, const Track& track) {
  std::vector<Edit> edits;
  if (!track.edits) return edits;
  auto version = read_in<1>(w, *track.edits, track.edits->begin);
  if (!version) return std::unexpected(version.error());
  auto count = word_at(w, *track.edits, track.edits->begin + 4);
  if (!count) return std::unexpected(count.error());
  if (*count > kMaxEdits) return std::unexpected("its edit list is too long");
  const bool wide = (*version)[0] == 1;
  TableReader entries(w, *track.edits, track.edits->begin + 8, *count, wide ? 20 : 12);
  if (!entries.fits()) return std::unexpected("its edit list is damaged");
  Wide start = 0;
  for (std::uint32_t i = 0; i < *count; ++i) {
    auto e = entries.next();
    if (!e) return std::unexpected("the file could not be read");
    Edit edit;
    edit.start = static_cast<std::int64_t>(start);
    edit.duration = big_endian(e->first(wide ? 8 : 4));
    const std::uint64_t media = big_endian(e->subspan(wide ? 8 : 4, wide ? 8 : 4));
    edit.media_time = wide ? static_cast<std::int64_t>(media)
                           : static_cast<std::int32_t>(static_cast<std::uint32_t>(media));
    start += edit.duration;
    if (start >= kMaxUnits || edit.media_time >= kMaxUnits || edit.media_time < -1)
      return std::unexpected("its edit list is damaged");
    edits.push_back(edit);
  }
  return edits;
}

// The media an edit shows, in media units: [begin, end); which of it the track's frames fill.
struct Window {
  const Edit* edit;
  Wide begin, end;
  std::int64_t frames = 0;
  std::optional<Wide> first;  // the presentation time of its first frame
};

// Counts the run's frames whose presentation times lie inside the window.
void count_in(const SampleRun& run, Window& window) {
  const Wide shown = Wide{run.decode} + run.offset;
  const Wide n = run.count;
  Wide from = 0, to = n;
  if (run.duration == 0) {
    if (shown < window.begin || shown >= window.end) return;
  } else {
    from = shown >= window.begin ? 0 : divide(window.begin - shown, run.duration, Rounding::up);
    to = shown >= window.end ? 0 : divide(window.end - shown, run.duration, Rounding::up);
    if (to > n) to = n;
  }
  if (from >= to) return;
  window.frames += static_cast<std::int64_t>(to - from);
  const Wide first = shown + from * run.duration;
  if (!window.first || first < *window.first) window.first = first;
}

}  // namespace

std::expected<ShownPicture, std::string> shown_picture(Walker& w, const Movie& movie,
                                                       const Track& video) {
  if (video.media_scale == 0 || movie.scale == 0)
    return std::unexpected("its video track gives no time scale");
  auto edits = read_edits(w, video);
  if (!edits) return std::unexpected(edits.error());
  std::vector<Window> windows;
  for (const Edit& edit : *edits)
    if (edit.media_time >= 0)
      windows.push_back({&edit, edit.media_time,
                         edit.media_time + divide(Wide{edit.duration} * video.media_scale,
                                                  movie.scale, Rounding::nearest),
                         0, std::nullopt});
  ShownPicture shown;
  shown.media_scale = video.media_scale;
  Status read = each_sample_run(w, movie, video,
                                [&](const SampleRun& run) -> std::expected<bool, std::string> {
                                  if (shown.sample_duration == 0 && run.count > 0)
                                    shown.sample_duration = run.duration;
                                  if (edits->empty())
                                    shown.frames += static_cast<std::int64_t>(run.count);
                                  for (Window& window : windows) {
                                    count_in(run, window);
                                    if (window.frames > kMaxFrames)
                                      return std::unexpected("it holds more frames than any clip");
                                  }
                                  if (shown.frames > kMaxFrames)
                                    return std::unexpected("it holds more frames than any clip");
                                  return true;
                                });
  if (!read) return std::unexpected(read.error());
  bool first = true;
  for (const Window& window : windows) {
    shown.frames += window.frames;
    if (window.first && first) {
      // Held at kMaxUnits, which a timecode's reading refuses as damaged.
      shown.first = {window.edit->start,
                     static_cast<std::int64_t>(std::min(*window.first - window.begin, kMaxUnits))};
      first = false;
    }
  }
  return shown;
}

MoviePicture::MoviePicture(Walker& w, const Movie& movie)
    : w_(w), movie_(movie), video_(video_track(movie)) {}

const std::expected<ShownPicture, std::string>& MoviePicture::shown() {
  if (!shown_) shown_ = shown_picture(w_, movie_, *video_);
  return *shown_;
}

std::expected<std::int64_t, std::string> timecode_frames_at(
    Walker& w, const Movie& movie, const Track& timecode, std::uint32_t video_scale, MovieTime when,
    std::uint32_t frame_scale, std::uint32_t frame_duration) {
  if (when.movie < 0 || when.movie >= kMaxUnits || when.media < 0 || when.media >= kMaxUnits)
    return std::unexpected("its edit list is damaged");
  const Wide movie_scale = movie.scale, track_scale = timecode.media_scale;
  if (movie_scale == 0 || track_scale == 0 || video_scale == 0)
    return std::unexpected("its timecode track gives no time scale");
  auto edits = read_edits(w, timecode);
  if (!edits) return std::unexpected(edits.error());
  // The moment as a fraction of a second: at / (movie scale × video scale).
  const Wide scale = movie_scale * video_scale;
  const Wide at = Wide{when.movie} * video_scale + Wide{when.media} * movie_scale;
  // The edit that shows the timecode at that moment; where none does, the first that shows
  // any, the timecode counting on before and after it; without an edit list, the media from
  // the movie's start.
  Edit shows{0, 0, 0};
  bool found = false;
  for (const Edit& edit : *edits) {
    if (edit.media_time < 0) continue;
    const Wide begin = Wide{edit.start} * video_scale;
    const bool inside = begin <= at && at < begin + Wide{edit.duration} * video_scale;
    if (!found || inside) shows = edit;
    if (inside) break;
    found = true;
  }
  // Within the bounds above the media time takes some 81 bits; its frames may not fit 64.
  const Wide media =
      divide(Wide{shows.media_time} * scale + (at - Wide{shows.start} * video_scale) * track_scale,
             scale, Rounding::nearest);
  auto frames = rescale(media, frame_scale, track_scale * frame_duration, Rounding::nearest);
  if (!frames) return std::unexpected("its edit list is damaged");
  return *frames;
}
