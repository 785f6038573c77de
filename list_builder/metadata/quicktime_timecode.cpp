/*
 * Reads where a movie's timecode starts: the number in the timecode track's first sample, moved by
 * the edit lists to the frame shown beside the first picture. The sample names its description,
 * the description gives the frame rate, and the edits are counted last because that count needs
 * the description's time scale and frame duration. An error from a step is handed up unchanged and
 * ends the read.
 */
#include "quicktime_timecode.h"

#include <algorithm>

#include "quicktime_edits.h"
#include "quicktime_samples.h"
#include "rational.h"

namespace {

constexpr std::uint32_t kTmcd = four_cc("tmcd");

// The sample description that the first sample uses: the `index`th, counted from 1.
std::expected<Box, std::string> description(Walker& w, Range descriptions, std::uint32_t index) {
  auto count = word_at(w, descriptions, descriptions.begin + 4);
  if (!count) return std::unexpected(count.error());
  // The count is only what the table claims and may exceed the entries it holds, so the loop below
  // also stops where the boxes run out.
  if (index == 0 || index > *count)
    return std::unexpected("its timecode track names a sample description it does not have");
  const Range entries{std::min(descriptions.begin + 8, descriptions.end), descriptions.end};
  std::uint64_t at = entries.begin;
  for (std::uint32_t i = 1;; ++i) {
    auto entry = next_box(w, entries, at);
    if (!entry) return std::unexpected(entry.error());
    if (!*entry)
      return std::unexpected("its timecode track names a sample description it does not have");
    if (i == index) return **entry;
    at = (*entry)->body.end;
  }
}

// The timecode sample description: flags, time scale, frame duration and frames a second after
// 6 reserved bytes, the data reference index and 4 more reserved bytes.
std::expected<TrackStart, std::string> timecode_format(Walker& w, const Box& entry) {
  if (entry.type != kTmcd)
    return std::unexpected("its timecode track's sample description is not a timecode one");
  // The frames a second, one byte at 24, are the last field needed, hence 25 bytes; the flags
  // stand at 12, the scale at 16 and the duration at 20.
  auto fields = read_in<25>(w, entry.body, entry.body.begin);
  if (!fields) return std::unexpected(fields.error());
  const std::span<const std::uint8_t> f(*fields);
  TrackStart start;
  start.drop_frame = (big_endian(f.subspan(12, 4)) & 1) != 0;
  start.time_scale = static_cast<std::uint32_t>(big_endian(f.subspan(16, 4)));
  start.frame_duration = static_cast<std::uint32_t>(big_endian(f.subspan(20, 4)));
  start.frames_per_second = f[24];
  if (start.time_scale == 0 || start.frame_duration == 0 || start.frames_per_second == 0)
    return std::unexpected("its timecode track gives no frame rate");
  return start;
}

// The frames of the timecode track before the one it shows beside the movie's first picture: 0
// for a movie without a video track or without edits.
std::expected<std::int64_t, std::string> frames_before_picture(Walker& w, const Movie& movie,
                                                               MoviePicture& picture,
                                                               const Track& track,
                                                               const TrackStart& start) {
  const Track* video = picture.video();
  // With no edit list on either track nothing moves the start, and returning here spares the walk
  // for the first picture.
  if (video == nullptr || (!video->edits && !track.edits)) return 0;
  const auto& shown = picture.shown();
  if (!shown) return std::unexpected(shown.error());
  return timecode_frames_at(w, movie, track, video->media_scale, shown->first, start.time_scale,
                            start.frame_duration);
}

}  // namespace

std::expected<TrackStart, std::string> timecode_track_start(Walker& w, const Movie& movie,
                                                            MoviePicture& picture) {
  const Track* track = timecode_track(movie);
  if (track == nullptr) return std::unexpected("it has no timecode track");
  auto sample = first_sample(w, movie, *track);
  if (!sample) return std::unexpected(sample.error());
  // first_sample has refused a track without descriptions, so the optional holds a value here.
  auto entry = description(w, *track->descriptions, sample->description);
  if (!entry) return std::unexpected(entry.error());
  auto start = timecode_format(w, *entry);
  if (!start) return std::unexpected(start.error());
  const std::uint64_t size = w.clip.size;
  // The offset is compared first so that the subtraction cannot wrap. In a file of 100 bytes a
  // sample at 96 passes, and one at 97 has only 3 bytes left and is refused.
  if (sample->offset > size || size - sample->offset < 4)
    return std::unexpected(
        "its first timecode sample lies past the end of the file: the file "
        "may be cut short");
  auto frame = word_at(w, {sample->offset, size}, sample->offset);
  if (!frame) return std::unexpected(frame.error());
  auto before = frames_before_picture(w, movie, picture, *track, *start);
  if (!before) return std::unexpected(before.error());
  // An edit list may move the start past what 64 bits count.
  auto frame_number = sum(*frame, *before);
  if (!frame_number) return std::unexpected("its edit list is damaged");
  // The stored number is kept beside the moved one: a track starting at 108000 and cut 15 frames
  // in gives 108000 here and 108015 as frame_number.
  start->sample_number = *frame;
  start->frame_number = *frame_number;
  start->offset = sample->offset;
  return start;
}
