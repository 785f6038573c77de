#include "file_values.h"

#include <string>

#include "ascii_case.h"
#include "path_text.h"
#include "picture_frames.h"
#include "quicktime_timecode.h"
#include "wave_samples.h"

namespace {

// Sound recorders' extensions, for a WAVE file whose type ExifTool could not tell.
bool wave_extension(const std::filesystem::path& file) {
  const std::string extension = ascii_lower(path_text(file.extension()));
  return extension == ".wav" || extension == ".bwf";
}

std::expected<TrackTimecode, std::string> track_timecode(const std::filesystem::path& file) {
  auto start = read_timecode_track_start(file);
  if (!start) return std::unexpected(start.error());
  return TrackTimecode{start->frame_number, start->time_scale, start->frame_duration,
                       start->frames_per_second, start->drop_frame};
}

void add_sound_length(ClipTags& tags, const std::filesystem::path& file) {
  auto samples = read_wave_samples(file);
  if (!samples) {
    tags.sound_length = std::unexpected(samples.error());
    return;
  }
  tags.sound_length = SoundLength{samples->frames, samples->sample_rate};
  if (!tags.time_reference && samples->time_reference) {
    tags.time_reference = std::to_string(*samples->time_reference);
    tags.sample_rate = std::to_string(samples->sample_rate);
  }
}

// What the file itself is read for.
struct FileReads {
  bool frames, track_start, sound;
};

FileReads file_reads(const ClipTags& tags, const std::filesystem::path& file,
                     const FrameRate& rate) {
  return {tags.quicktime_video || tags.transport_stream, wants_track_start(tags, rate),
          tags.wave_sound || wave_extension(file)};
}

}  // namespace

void add_file_values(ClipTags& tags, const std::filesystem::path& file, const FrameRate& rate) {
  const FileReads reads = file_reads(tags, file, rate);
  if (reads.frames) count_picture_frames(file, tags);
  if (reads.track_start) tags.track_start = track_timecode(file);
  if (reads.sound) add_sound_length(tags, file);
}

bool reads_file(const ClipTags& tags, const std::filesystem::path& file, const FrameRate& rate) {
  const FileReads reads = file_reads(tags, file, rate);
  return reads.frames || reads.track_start || reads.sound;
}

void file_values_unread(ClipTags& tags, const std::filesystem::path& file, const FrameRate& rate,
                        const std::string& reason) {
  const FileReads reads = file_reads(tags, file, rate);
  if (reads.frames) tags.picture_frames = std::unexpected(reason);
  if (reads.track_start) tags.track_start = std::unexpected(reason);
  if (reads.sound) tags.sound_length = std::unexpected(reason);
}
