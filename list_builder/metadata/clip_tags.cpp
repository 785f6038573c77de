#include "clip_tags.h"

#include <algorithm>

namespace {

// -G:0:1:5 prints three groups before every tag, none left out where two are alike: the format
// (family 0, "MXF"), the part of the file (family 1, "Track1" for a QuickTime or MXF track) and
// the chain of boxes or sets that hold the tag (family 5, as
// "MXF-Preface1-ContentStorageSet1-SourcePackage1-Track1-SequenceSet1-TimecodeComponent1").
constexpr std::size_t kFamilies = 3;

// The track that -G:0:1:5 names for a tag, "Track1"; empty for other tags.
std::string_view track_group(const TagLine& line) {
  if (line.groups.size() != kFamilies || !line.groups[1].starts_with("Track")) return {};
  return line.groups[1];
}

// The chain of MXF sets that holds a tag; empty for other tags.
std::string_view mxf_chain(const TagLine& line) {
  if (line.groups.size() != kFamilies || line.groups[0] != "MXF") return {};
  return line.groups[2];
}

// An MXF file may carry a start timecode in its material package (the timeline that plays the
// file) and in its file package (the essence as it was recorded). The camera's timecode is the
// file package's: rewrapping a clip or restoring part of it may give the material package a
// start of its own. A file package is a source package.
bool in_file_package(const TagLine& line) {
  return mxf_chain(line).find("-SourcePackage") != std::string_view::npos;
}

bool in_group(const TagLine& line, std::string_view group, std::string_view tag) {
  return line.tag == tag && !line.groups.empty() && line.groups[0] == group;
}

bool is_mxf_start(const TagLine& line) {
  return in_group(line, "MXF", "StartTimecode");
}

// ExifTool names each track's handler; a timecode track's is "tmcd". -G0 says the file is
// QuickTime-based (MOV and MP4 alike).
bool is_timecode_track(const TagLine& line) {
  return in_group(line, "QuickTime", "HandlerType") && line.value == "tmcd";
}

// The chain of the track that holds a set: "...-SourcePackage1-Track1" of
// "...-SourcePackage1-Track1-SequenceSet1-TimecodeComponent1".
std::string_view track_chain(std::string_view chain) {
  std::size_t track = chain.rfind("-Track");
  if (track == std::string_view::npos) return {};
  std::size_t end = chain.find('-', track + 1);
  return chain.substr(0, end);
}

// A track's sequence whose data definition is picture essence (SMPTE's 01030202.01, where
// sound is 01030202.02 and timecode 01030201.01).
bool is_picture_sequence(const TagLine& line) {
  return line.tag == "ComponentDataDefinition" && !mxf_chain(line).empty() &&
         mxf_chain(line).ends_with("-SequenceSet1") &&
         line.value.find("01030202.01") != std::string::npos;
}

// The MXF tags that say how the chosen start timecode counts: its track's edit rate, its
// rounded timebase and drop frame.
void read_mxf_counting(const std::vector<TagLine>& reply, const TagLine& start, ClipTags& tags) {
  const std::string_view component = mxf_chain(start);
  const std::string_view track = track_chain(component);
  for (const TagLine& line : reply) {
    const std::string_view chain = mxf_chain(line);
    if (chain.empty()) continue;
    if (line.tag == "EditRate" && chain == track && !track.empty()) tags.mxf_edit_rate = line.value;
    if (line.tag == "RoundedTimecodeTimebase" && chain == component) tags.mxf_timebase = line.value;
    if (line.tag == "DropFrame" && chain == component) tags.mxf_drop = line.value;
  }
}

// An MXF picture track's length and edit rate: the file package's, or else the first.
void read_mxf_picture(const std::vector<TagLine>& reply, ClipTags& tags) {
  const TagLine* picture = nullptr;
  for (const TagLine& line : reply)
    if (is_picture_sequence(line) &&
        (picture == nullptr || (!in_file_package(*picture) && in_file_package(line))))
      picture = &line;
  if (picture == nullptr) return;
  for (const TagLine& line : reply) {
    const std::string_view chain = mxf_chain(line);
    if (line.tag == "Duration" && chain == mxf_chain(*picture)) tags.picture_duration = line.value;
    if (line.tag == "EditRate" && !chain.empty() && chain == track_chain(mxf_chain(*picture)))
      tags.video_rate = line.value;
  }
}

// The video track's own length: the first handler a track names is its media's.
void read_video_track(const std::vector<TagLine>& reply, ClipTags& tags) {
  std::vector<std::string_view> seen, video;
  for (const TagLine& line : reply) {
    const std::string_view track = track_group(line);
    if (line.tag != "HandlerType" || track.empty()) continue;
    if (std::find(seen.begin(), seen.end(), track) != seen.end()) continue;
    seen.push_back(track);
    if (line.value == "vide") video.push_back(track);
  }
  if (video.empty()) return;
  for (const TagLine& line : reply)
    if (line.tag == "TrackDuration" && track_group(line) == video.front())
      tags.picture_duration = line.value;
}

// Sony's LtcChangeTable tags, whose names begin with `prefix` in the group `group`.
void read_sony(const TagLine& line, std::string_view group, std::string_view prefix,
               SonyTable& table) {
  if (line.groups.empty() || line.groups[0] != group || !line.tag.starts_with(prefix)) return;
  const std::string_view name = std::string_view(line.tag).substr(prefix.size());
  if (name == "LtcChangeTableTcFps") table.tc_fps = line.value;
  if (name == "LtcChangeTableHalfStep") table.half_step = line.value;
  if (name == "LtcChangeTableLtcChangeFrameCount" && !table.frame_count)
    table.frame_count = line.value;
  if (name == "LtcChangeTableLtcChangeValue" && !table.value) table.value = line.value;
}

}  // namespace

const std::vector<std::vector<std::string>>& clip_tag_requests() {
  // One request, so that ExifTool parses the file once. First the movie's length, the one copy
  // that ExifTool picks. "All:" asks for every copy of a tag rather than the one ExifTool would
  // pick (for the MXF start timecode, the last in the file), so that the file package's can be
  // told from the material package's; it also brings other formats' tags of that name, which
  // the groups tell apart. The groups change only how the XMP tag is printed, not which is read.
  // Every track's handler tells whether there is a timecode track and which track is the
  // video's, whose own length is its TrackDuration; a Broadcast WAV file gives its start as a
  // time reference in samples at its sample rate. The rest say how each start counts its
  // frames: an MXF track's edit rate, timebase and drop frame, XMP's time format, the picture's
  // frame rate, a Sony clip's embedded XML, an AVCHD stream's timecode and a sound recorder's
  // iXML timecode rate, a RED clip's frame rate, and the timecode and rate of an image
  // sequence's first frame (DPX's TV header, OpenEXR's, CinemaDNG's). The file's type, and
  // ExifTool's error or warning, tell a clip that is damaged from a file that is no clip (asked
  // for, the error is given as a tag rather than as a line of its own).
  static const std::vector<std::vector<std::string>> requests{
      {"-G:0:1:5",
       "-Duration",
       "-StartTimecodeTimeValue",
       "-All:StartTimecode",
       "-All:HandlerType",
       "-RIFF:TimeReference",
       "-RIFF:SampleRate",
       "-StartTimecodeTimeFormat",
       "-VideoFrameRate",
       "-All:EditRate",
       "-All:RoundedTimecodeTimebase",
       "-All:DropFrame",
       "-All:ComponentDataDefinition",
       "-All:Duration",
       "-All:TrackDuration",
       "-XML:LtcChangeTableTcFps",
       "-XML:LtcChangeTableHalfStep",
       "-XML:LtcChangeTableLtcChangeFrameCount",
       "-XML:LtcChangeTableLtcChangeValue",
       "-H264:TimeCode",
       "-XML:BwfxmlSpeedTimecodeRate",
       "-XML:BwfxmlSpeedTimecodeFlag",
       "-Red:FrameRate",
       "-File:TimeCode",
       "-File:FrameRate",
       "-File:OriginalFrameRate",
       "-OpenEXR:TimeCode",
       "-OpenEXR:FramesPerSecond",
       "-EXIF:TimeCodes",
       "-EXIF:FrameRate",
       "-MIMEType",
       "-Error",
       "-Warning"},
  };
  return requests;
}

ClipTags clip_tags(const std::vector<TagLine>& reply) {
  ClipTags tags;
  const TagLine* mxf = nullptr;  // the first file package's copy, or else the first copy
  for (const TagLine& line : reply) {
    if (line.tag == "StartTimecodeTimeValue") tags.start = line.value;
    if (line.tag == "StartTimecodeTimeFormat") tags.start_format = line.value;
    // The movie's, asked for first; every copy of the tag follows it.
    if (line.tag == "Duration" && !tags.duration) tags.duration = line.value;
    if (line.tag == "VideoFrameRate" && !tags.video_rate) tags.video_rate = line.value;
    if (is_timecode_track(line)) tags.timecode_track = true;
    if (in_group(line, "QuickTime", "HandlerType") && line.value == "vide")
      tags.quicktime_video = true;
    // ExifTool's type of an MPEG transport stream, as AVCHD's .MTS files are.
    if (line.tag == "MIMEType" && line.value == "video/m2ts") tags.transport_stream = true;
    if (in_group(line, "RIFF", "TimeReference") && !tags.time_reference)
      tags.time_reference = line.value;
    if (in_group(line, "RIFF", "SampleRate") && !tags.sample_rate) tags.sample_rate = line.value;
    if (in_group(line, "XML", "BwfxmlSpeedTimecodeRate")) tags.ixml_rate = line.value;
    if (in_group(line, "XML", "BwfxmlSpeedTimecodeFlag")) tags.ixml_flag = line.value;
    if (in_group(line, "H264", "TimeCode") && !tags.avchd) tags.avchd = line.value;
    if (line.tag == "MIMEType" && line.value == "audio/x-wav") tags.wave_sound = true;
    if (in_group(line, "Red", "StartTimecode") && !tags.red_start) tags.red_start = line.value;
    if (in_group(line, "Red", "FrameRate") && !tags.red_rate) tags.red_rate = line.value;
    if (line.tag == "MIMEType" && line.value == "video/x-red-r3d") tags.red_file = true;
    read_sony(line, "XML", "", tags.sony_xml);
    read_sony(line, "XMP", "NonRealTimeMeta", tags.sony_sidecar);
    if (is_mxf_start(line) && (mxf == nullptr || (!in_file_package(*mxf) && in_file_package(line))))
      mxf = &line;
  }
  if (mxf != nullptr) {
    tags.mxf_start = mxf->value;
    read_mxf_counting(reply, *mxf, tags);
  }
  read_mxf_picture(reply, tags);
  read_video_track(reply, tags);
  return tags;
}

FrameTags frame_tags(const std::vector<TagLine>& reply) {
  FrameTags tags;
  for (const TagLine& line : reply) {
    if (in_group(line, "File", "TimeCode")) tags.dpx_timecode = line.value;
    if (in_group(line, "File", "FrameRate")) tags.dpx_rate = line.value;
    if (in_group(line, "File", "OriginalFrameRate")) tags.dpx_original_rate = line.value;
    if (in_group(line, "ExifTool", "Warning") &&
        line.value.starts_with("Unexpected DPX header length"))
      tags.dpx_odd_header = true;
    if (in_group(line, "OpenEXR", "TimeCode")) tags.exr_timecode = line.value;
    if (in_group(line, "OpenEXR", "FramesPerSecond")) tags.exr_rate = line.value;
    if (in_group(line, "EXIF", "TimeCodes")) tags.dng_timecode = line.value;
    if (in_group(line, "EXIF", "FrameRate")) tags.dng_rate = line.value;
  }
  return tags;
}

const std::vector<std::string>& sidecar_request() {
  // Without -a only the first LtcChange is printed: the one at the clip's first frame.
  static const std::vector<std::string> request{
      "-G0", "-XMP:NonRealTimeMetaLtcChangeTableTcFps",
      "-XMP:NonRealTimeMetaLtcChangeTableHalfStep",
      "-XMP:NonRealTimeMetaLtcChangeTableLtcChangeFrameCount",
      "-XMP:NonRealTimeMetaLtcChangeTableLtcChangeValue"};
  return request;
}
