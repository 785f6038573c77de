#include "file_values.h"

#include <string>

#include "ascii_case.h"
#include "clip_file.h"
#include "path_text.h"
#include "quicktime_clip.h"
#include "transport_stream.h"
#include "wave_samples.h"

namespace {

// Sound recorders' extensions, for a WAVE file whose type ExifTool could not tell.
bool wave_extension(const std::filesystem::path& file) {
  const std::string extension = ascii_lower(path_text(file.extension()));
  return extension == ".wav" || extension == ".bwf";
}

// What the tags keep of the timecode track's start.
std::expected<TrackTimecode, std::string> track_timecode(
    const std::expected<TrackStart, std::string>& start) {
  if (!start) return std::unexpected(start.error());
  return TrackTimecode{start->frame_number, start->time_scale, start->frame_duration,
                       start->frames_per_second, start->drop_frame};
}

// The sound's length; its time reference goes to the tags where ExifTool gave none.
std::expected<SoundLength, std::string> sound_length(
    const std::expected<WaveSamples, std::string>& samples, ClipTags& tags) {
  if (!samples) return std::unexpected(samples.error());
  if (!tags.time_reference && samples->time_reference) {
    tags.time_reference = std::to_string(*samples->time_reference);
    tags.sample_rate = std::to_string(samples->sample_rate);
  }
  return SoundLength{samples->frames, samples->sample_rate};
}

// What the file itself is read for: a movie's frames or a transport stream's, the timecode
// track's start, a sound roll's samples.
struct FileReads {
  bool movie_frames, stream_frames, track_start, sound;
  bool any() const { return movie_frames || stream_frames || track_start || sound; }
};

FileReads file_reads(const ClipTags& tags, const std::filesystem::path& file,
                     const FrameRate& rate) {
  const bool movie_frames = tags.quicktime_video;
  return {movie_frames, !movie_frames && tags.transport_stream, wants_track_start(tags, rate),
          tags.wave_sound || wave_extension(file)};
}

// Gives each value that the file is read for `why` it could not be.
void unread(ClipTags& tags, const FileReads& reads, const std::string& why) {
  if (reads.movie_frames || reads.stream_frames) tags.picture_frames = std::unexpected(why);
  if (reads.track_start) tags.track_start = std::unexpected(why);
  if (reads.sound) tags.sound_length = std::unexpected(why);
}

}  // namespace

void add_file_values(ClipTags& tags, const std::filesystem::path& file, const FrameRate& rate) {
  const FileReads reads = file_reads(tags, file, rate);
  if (!reads.any()) return;
  // The file is opened once, whatever is read of it.
  auto opened = with_clip_bytes(file, [&](const ClipBytes& clip) {
    if (reads.movie_frames || reads.track_start) {
      QuickTimeValues values = read_quicktime_values(clip, reads.movie_frames, reads.track_start);
      if (values.picture_frames) tags.picture_frames = std::move(*values.picture_frames);
      if (values.track_start) tags.track_start = track_timecode(*values.track_start);
    }
    if (reads.stream_frames) tags.picture_frames = transport_stream_frames(clip);
    if (reads.sound) tags.sound_length = sound_length(wave_samples(clip), tags);
  });
  if (!opened) unread(tags, reads, opened.error());
}

bool reads_file(const ClipTags& tags, const std::filesystem::path& file, const FrameRate& rate) {
  return file_reads(tags, file, rate).any();
}

void file_values_unread(ClipTags& tags, const std::filesystem::path& file, const FrameRate& rate,
                        const std::string& reason) {
  unread(tags, file_reads(tags, file, rate), reason);
}
