#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "clip_start.h"
#include "timecode.h"
#include "track_counting.h"

// The handles value: the handles answer as the frames of "00:00:00:<answer>".
std::expected<Timecode, std::string> make_handles(const FrameRate& rate, std::string_view answer);

// The four timecodes of one clip's event.
struct EventTimes {
  Timecode newStartTC;  // source in, the handles in from the clip's start
  Timecode newEndTC;    // source out, the handles in from the clip's end
  Timecode recTCIN;     // record in: where the event stands on the list's record side
  Timecode recTCOUT;
};

// A Sony XAVC clip's LtcChangeTable as ExifTool prints its first entry.
struct SonyTable {
  std::optional<std::string> frame_count;  // the entry's frameCount: "0" for the clip's start
  std::optional<std::string> value;        // FFSSMMHH in BCD
  std::optional<std::string> tc_fps;
  std::optional<std::string> half_step;
};

// A sound roll's length as its file gives it: sample frames, and how many make a second.
struct SoundLength {
  std::uint64_t samples = 0;
  std::uint64_t sample_rate = 0;  // not 0
};

// The picture's frames as Kestrune counts them in the file itself, where ExifTool's length is
// not the frames the file shows (a trimmed or fragmented movie, an AVCHD stream), and their rate
// where the file gives one (num 0 where not).
struct PictureFrames {
  std::int64_t frames = 0;
  TrueRate rate = {};
};

// What the metadata gave for a clip: each tag's text, or nothing when ExifTool printed none.
struct ClipTags {
  std::optional<std::string> start;     // StartTimecodeTimeValue
  std::optional<std::string> duration;  // Duration, in seconds: the movie's, its longest track's
  // MXF:StartTimecode, in seconds of real time: the start of an MXF file's timecode track
  std::optional<std::string> mxf_start;
  // The EditRate of the MXF timecode's track, its RoundedTimecodeTimebase and DropFrame.
  std::optional<std::string> mxf_edit_rate = std::nullopt;
  std::optional<std::string> mxf_timebase = std::nullopt;
  std::optional<std::string> mxf_drop = std::nullopt;
  // XMP's time format beside the start timecode: StartTimecodeTimeFormat, "25Timecode".
  std::optional<std::string> start_format = std::nullopt;
  // The picture's own length in seconds, where the file gives it apart from the movie's: the
  // video track's TrackDuration, an MXF picture track's Duration.
  std::optional<std::string> picture_duration = std::nullopt;
  // The picture's frame rate: VideoFrameRate, or an MXF picture track's EditRate.
  std::optional<std::string> video_rate = std::nullopt;
  // A QuickTime or MP4 file with a timecode track, whose start ExifTool does not give.
  bool timecode_track = false;
  // A Broadcast WAV file's start: TimeReference samples since midnight at SampleRate a second,
  // and the timecode rate its iXML chunk states (a decimal, and "DF" or "NDF").
  std::optional<std::string> time_reference = std::nullopt;
  std::optional<std::string> sample_rate = std::nullopt;
  std::optional<std::string> ixml_rate = std::nullopt;
  std::optional<std::string> ixml_flag = std::nullopt;
  // Sony's Non-Real-Time metadata: embedded in the clip, and in its <name>M01.XML beside it.
  SonyTable sony_xml = {};
  SonyTable sony_sidecar = {};
  // An AVCHD stream's MDPM timecode, H264:TimeCode.
  std::optional<std::string> avchd = std::nullopt;
  // A QuickTime or MP4 file with a video track, and an MPEG transport stream (AVCHD): their
  // frames are counted in the file itself.
  bool quicktime_video = false;
  bool transport_stream = false;
  // Those frames, where they were counted, or why they could not be: the length is then
  // ExifTool's.
  std::optional<std::expected<PictureFrames, std::string>> picture_frames = std::nullopt;
  // The timecode track's start as read from the file, where it was asked for (see
  // wants_track_start), or why it could not be read.
  std::optional<std::expected<TrackTimecode, std::string>> track_start = std::nullopt;
  // A WAVE sound file, by the type ExifTool gives it (MIMEType "audio/x-wav").
  bool wave_sound = false;
  // The sound's length as counted from its samples in the file, where the file was read for
  // it, or why they could not be counted; ExifTool's Duration is taken only then.
  std::optional<std::expected<SoundLength, std::string>> sound_length = std::nullopt;
};

// Whether the clip's start is to be read from its timecode track: it has one, and neither an
// XMP start timecode that can be read nor an MXF one.
bool wants_track_start(const ClipTags& tags, const FrameRate& rate);

// Where a clip's start timecode came from.
enum class StartFrom { xmp, mxf, timecode_track, sony, avchd, time_reference, nothing };

// Why a clip has no event, or what was assumed for it.
enum class ClipIssue {
  none,
  no_start,       // no start timecode: the clip is taken to start at 00:00:00:00
  bad_start,      // a start timecode that is no timecode: likewise
  own_start,      // no XMP start timecode: the clip starts at its file's own, as `from` says
  bad_start_own,  // an XMP start timecode that is no timecode: likewise
  bad_track,      // a timecode track that cannot be read: the clip starts at 00:00:00:00
  no_length,      // no duration: not a media file
  too_short,      // no longer than both handles together: the event would run backwards
  too_long,       // a day or longer: its event would wrap round the clock
};

struct ClipTiming {
  std::optional<EventTimes> times;  // missing when the clip gets no event
  ClipIssue issue = ClipIssue::none;
  std::int64_t frames = 0;  // the clip's length, where it has one
  StartFrom from = StartFrom::nothing;
  std::string problem;  // why the timecode track could not be read
  // Why the picture's frames could not be counted in the file, so that its length is ExifTool's.
  std::string length_problem;
  // The source runs past midnight: its out point is a smaller label than its in point.
  bool past_midnight = false;
  // Why a sound roll's samples could not be counted, where ExifTool's Duration was taken instead.
  std::string sound_problem;
  // The start label, where it was one that drop frame skips, and what it was read as.
  std::optional<SkippedLabel> skipped_label;
  // Where the start came from a timecode track whose frames-a-second byte disagrees with its
  // time scale over its frame duration: the byte, and the rate the track was counted at.
  struct RateByte {
    std::uint32_t byte;
    int fps;
  };
  std::optional<RateByte> disagreeing_byte;
  // The start as the clip's file counts it, where the file gave its counting: the list's source
  // timecodes are the clip's own only where that counting is the list's.
  std::optional<ClipStart> file_start;
};

// The event of a clip from its tags, the source points moved in by the handles; its record side
// starts at 01:00:00:00, as that of a clip whose hour is free, until the record day places it.
ClipTiming clip_times(const ClipTags& tags, const FrameRate& rate, Timecode handles);
