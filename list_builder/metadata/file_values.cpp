#include "file_values.h"

#include <string>

#include "ascii_case.h"
#include "clip_file.h"
#include "path_text.h"
#include "quicktime_clip.h"
#include "red_clip.h"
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
    const std::expected<WaveSamples, std::string>& samples, const FileReads& reads,
    ClipTags& tags) {
  if (!samples) return std::unexpected(samples.error());
  if (reads.time_reference && samples->time_reference) {
    tags.time_reference = std::to_string(*samples->time_reference);
    tags.sample_rate = std::to_string(samples->sample_rate);
  }
  return SoundLength{samples->frames, samples->sample_rate};
}

// Gives each value that the file is read for `why` it could not be.
void unread(ClipTags& tags, const FileReads& reads, const std::string& why) {
  if (reads.movie_frames || reads.stream_frames) tags.picture_frames = std::unexpected(why);
  if (reads.track_start) tags.track_start = std::unexpected(why);
  if (reads.sound) tags.sound_length = std::unexpected(why);
  if (reads.red) tags.red_segments = std::unexpected(why);
}

}  // namespace

FileReads file_reads(const ClipTags& tags, const std::filesystem::path& file,
                     const FrameRate& rate) {
  FileReads reads;
  reads.movie_frames = tags.quicktime_video;
  reads.stream_frames = !reads.movie_frames && tags.transport_stream;
  reads.track_start = wants_track_start(tags, rate);
  reads.sound = tags.wave_sound || wave_extension(file);
  reads.time_reference = reads.sound && !tags.time_reference;
  reads.red = tags.red_file;
  return reads;
}

void read_file_values(const FileReads& reads, const std::filesystem::path& file,
                      std::span<const std::filesystem::path> more, ClipTags& tags) {
  // A RED file is read by its own reader, which opens each of its files once.
  if (reads.red) tags.red_segments = red_segments(file, more);
  if (!reads.movie_frames && !reads.stream_frames && !reads.track_start && !reads.sound) return;
  auto opened = with_clip_bytes(file, [&](const ClipBytes& clip) {
    if (reads.movie_frames || reads.track_start) {
      QuickTimeValues values = read_quicktime_values(clip, reads.movie_frames, reads.track_start);
      if (values.picture_frames) tags.picture_frames = std::move(*values.picture_frames);
      if (values.track_start) tags.track_start = track_timecode(*values.track_start);
    }
    if (reads.stream_frames) tags.picture_frames = transport_stream_frames(clip);
    if (reads.sound) tags.sound_length = sound_length(wave_samples(clip), reads, tags);
  });
  if (!opened) {
    // The RED reader said for itself why its files could not be read.
    FileReads one_file = reads;
    one_file.red = false;
    unread(tags, one_file, opened.error());
  }
}

void add_file_values(ClipTags& tags, const std::filesystem::path& file, const FrameRate& rate,
                     std::span<const std::filesystem::path> more) {
  read_file_values(file_reads(tags, file, rate), file, more, tags);
}

void file_values_unread(ClipTags& tags, const FileReads& reads, const std::string& reason) {
  unread(tags, reads, reason);
}
