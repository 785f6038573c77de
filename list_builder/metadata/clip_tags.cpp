#include "clip_tags.h"

namespace {

// An MXF file may carry a start timecode in its material package (the timeline that plays the
// file) and in its file package (the essence as it was recorded). The camera's timecode is the
// file package's: rewrapping a clip or restoring part of it may give the material package a
// start of its own. -G0:5 prints the group "MXF" and the chain of sets that hold the tag, as
// "MXF-Preface1-ContentStorageSet1-SourcePackage1-Track1-SequenceSet1-TimecodeComponent1"; a
// file package is a source package.
bool in_file_package(const TagLine& line) {
  return line.groups.size() == 2 && line.groups[1].find("-SourcePackage") != std::string::npos;
}

bool is_mxf_start(const TagLine& line) {
  return line.tag == "StartTimecode" && !line.groups.empty() && line.groups[0] == "MXF";
}

// ExifTool names each track's handler; a timecode track's is "tmcd". -G0 says the file is
// QuickTime-based (MOV and MP4 alike).
bool is_timecode_track(const TagLine& line) {
  return line.tag == "HandlerType" && line.value == "tmcd" && !line.groups.empty() &&
         line.groups[0] == "QuickTime";
}

bool in_riff(const TagLine& line, std::string_view tag) {
  return line.tag == tag && !line.groups.empty() && line.groups[0] == "RIFF";
}

}  // namespace

const std::vector<std::vector<std::string>>& clip_tag_requests() {
  // "All:" asks for every copy of the MXF start timecode rather than the one ExifTool would
  // pick, the last in the file; it also brings other formats' tags of that name, which -G0
  // tells apart. The group names change only how the XMP tag is printed, not which is read.
  // Every track's handler tells whether there is a timecode track; a Broadcast WAV file gives
  // its start as a time reference in samples at its sample rate. The file's type, and
  // ExifTool's error or warning, tell a clip that is damaged from a file that is no clip; asked
  // for, the error is given as a tag rather than as a line of its own.
  static const std::vector<std::vector<std::string>> requests{
      {"-G0:5", "-StartTimecodeTimeValue", "-All:StartTimecode", "-All:HandlerType",
       "-RIFF:TimeReference", "-RIFF:SampleRate"},
      {"-Duration", "-MIMEType", "-Error", "-Warning"},
  };
  return requests;
}

ClipTags clip_tags(const std::vector<TagLine>& reply) {
  ClipTags tags;
  const TagLine* mxf = nullptr;  // the first file package's copy, or else the first copy
  for (const TagLine& line : reply) {
    if (line.tag == "StartTimecodeTimeValue") tags.start = line.value;
    if (line.tag == "Duration") tags.duration = line.value;
    if (is_timecode_track(line)) tags.timecode_track = true;
    if (in_riff(line, "TimeReference") && !tags.time_reference) tags.time_reference = line.value;
    if (in_riff(line, "SampleRate") && !tags.sample_rate) tags.sample_rate = line.value;
    if (is_mxf_start(line) && (mxf == nullptr || (!in_file_package(*mxf) && in_file_package(line))))
      mxf = &line;
  }
  if (mxf != nullptr) tags.mxf_start = mxf->value;
  return tags;
}
