#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "clip_start.h"

// The start timecodes that cameras write in forms of their own, as ExifTool prints them.

// The fields of a label "h:m:s:f" (";" may stand for any ':'), each of a few digits; nothing for
// a text of other characters or another number of fields.
std::optional<Label> label_fields(std::string_view text);

// The counting an XMP start timecode's time format names ("2997DropTimecode"), or nothing for
// a format this list builder does not know.
std::optional<Counting> xmp_time_format(std::string_view format);

// A Sony XAVC clip's start: the value of its Non-Real-Time metadata's first LtcChange, 8 hex
// digits FFSSMMHH in BCD, with the table's tcFps and halfStep ("true" for a clip at twice
// tcFps). `video` is the clip's frame rate where ExifTool gave it.
std::optional<LabelStart> sony_start(std::string_view value, std::string_view tc_fps,
                                     std::string_view half_step, std::optional<TrueRate> video);

// A label as a camera packs it in BCD, with its drop-frame flag.
struct FlaggedLabel {
  Label label;
  bool drop = false;
};

// An AVCHD clip's start as ExifTool prints it from the stream's MDPM data, "01:29:21:67": four
// bytes in hex, HH:MM:SS:FF, in BCD with their flag bits. A label with the drop-frame flag is
// a count at 29.97 drop frame; one without gives only its label, to be read at the list's rate.
std::optional<FlaggedLabel> avchd_start(std::string_view text);

// A timecode packed in 32 bits as SMPTE 12M has it and DPX and OpenEXR keep it: HHMMSSFF in
// BCD, the drop-frame flag 0x40 in the frames byte and other flags in the top bits of each;
// 0xFFFFFFFF, unset, is none.
std::optional<FlaggedLabel> packed_timecode(std::uint32_t value);

// A CinemaDNG frame's first TimeCodes as ExifTool prints them with -n, its bytes in hex
// "ff.ss.mm.hh.00.00.00.00" (frames byte first, flags as packed_timecode's).
std::optional<FlaggedLabel> dng_timecode(std::string_view text);
