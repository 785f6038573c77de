/*
 * Reads start timecodes from the text or packed numbers in which cameras leave them, and gives
 * nothing when the form is not exactly right. The BCD readers share one path: hex text or a 32-bit
 * value is split into bytes, flag bits are masked off, and the digits become a label. The AVCHD,
 * packed and DNG readers differ mainly in byte order and stop at a label with its drop-frame flag.
 * The Sony reader also works out the counting and goes on to a start in frames, so it alone checks
 * the label against the clock here.
 */
#include "camera_timecode.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

std::optional<int> hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::optional<int> hex_byte(std::string_view two) {
  if (two.size() != 2) return std::nullopt;
  auto high = hex_digit(two[0]), low = hex_digit(two[1]);
  if (!high || !low) return std::nullopt;
  return *high * 16 + *low;
}

// A byte of two BCD digits, its flag bits already masked off.
std::optional<std::int64_t> bcd(int byte) {
  // 0x27 reads as 27, while 0x2A is refused because its low digit is no decimal digit.
  if ((byte >> 4) > 9 || (byte & 0xf) > 9) return std::nullopt;
  return (byte >> 4) * 10 + (byte & 0xf);
}

constexpr int kDropFrame = 0x40;  // in the frames byte
// The tens digit of hours and frames fits in two bits, that of minutes and seconds needs three;
// the bits above them are flags.
constexpr int kFrameMask = 0x3f, kSecondMask = 0x7f, kMinuteMask = 0x7f, kHourMask = 0x3f;

// A label of four BCD bytes with their flag bits, the drop-frame flag in the frames byte.
std::optional<FlaggedLabel> label_of_bytes(int hours_byte, int minutes_byte, int seconds_byte,
                                           int frames_byte) {
  // Masking has to come before the digits are read: a frames byte of 0x92 is frame 12 with a flag,
  // not 92.
  auto hours = bcd(hours_byte & kHourMask), minutes = bcd(minutes_byte & kMinuteMask),
       seconds = bcd(seconds_byte & kSecondMask), frames = bcd(frames_byte & kFrameMask);
  // Only the digits are checked, not the clock's limits, so minute 75 passes here and is left for
  // start_from_label to refuse.
  if (!hours || !minutes || !seconds || !frames) return std::nullopt;
  return FlaggedLabel{{*hours, *minutes, *seconds, *frames}, (frames_byte & kDropFrame) != 0};
}

}  // namespace

// Both separators are treated alike, so a ";" tells the caller nothing about drop frame.
std::optional<Label> label_fields(std::string_view text) {
  std::vector<std::int64_t> fields{0};
  if (text.empty()) return std::nullopt;
  // Values stop growing at 1,000,000, so a long run of digits cannot overflow yet stays far
  // outside any clock field.
  for (char c : text) {
    if (c == ':' || c == ';')
      fields.push_back(0);
    else if (c >= '0' && c <= '9')
      fields.back() = std::min<std::int64_t>(fields.back() * 10 + (c - '0'), 1000000);
    else
      return std::nullopt;
  }
  if (fields.size() != 4) return std::nullopt;
  return Label{fields[0], fields[1], fields[2], fields[3]};
}

std::optional<Counting> xmp_time_format(std::string_view format) {
  struct Format {
    std::string_view name;
    Counting counting;
  };
  // The first number is how many labels make a second, the last pair the true speed: 29.97
  // non-drop counts 30 labels at 30000/1001. Keep the array's size equal to its rows, since a
  // spare row would have an empty name that an empty format matches.
  static const std::array<Format, 10> kFormats{{
      {"23976Timecode", {24, false, {24000, 1001}}},
      {"24Timecode", {24, false, {24, 1}}},
      {"25Timecode", {25, false, {25, 1}}},
      {"2997DropTimecode", {30, true, {30000, 1001}}},
      {"2997NonDropTimecode", {30, false, {30000, 1001}}},
      {"30Timecode", {30, false, {30, 1}}},
      {"50Timecode", {50, false, {50, 1}}},
      {"5994DropTimecode", {60, true, {60000, 1001}}},
      {"5994NonDropTimecode", {60, false, {60000, 1001}}},
      {"60Timecode", {60, false, {60, 1}}},
  }};
  for (const Format& f : kFormats)
    if (f.name == format) return f.counting;
  return std::nullopt;
}

// For example, "67212901" at tcFps 30 without halfStep has frames byte 0x67, which is frame 27
// with the drop flag, then 21 seconds, 29 minutes and 1 hour: 01:29:21;27.
std::optional<LabelStart> sony_start(std::string_view value, std::string_view tc_fps,
                                     std::string_view half_step, std::optional<TrueRate> video) {
  if (value.size() != 8) return std::nullopt;
  std::array<int, 4> bytes{};  // frames, seconds, minutes, hours
  for (std::size_t i = 0; i < 4; ++i) {
    auto byte = hex_byte(value.substr(2 * i, 2));
    if (!byte) return std::nullopt;
    bytes[i] = *byte;
  }
  int fps;
  if (tc_fps == "24")
    fps = 24;
  else if (tc_fps == "25")
    fps = 25;
  else if (tc_fps == "30")
    fps = 30;
  else
    return std::nullopt;
  // Any other word is refused rather than read as "false", which would halve the frame number of a
  // doubled clip.
  if (half_step != "true" && half_step != "false") return std::nullopt;
  const bool doubled = half_step == "true";
  auto frames = bcd(bytes[0] & kFrameMask), seconds = bcd(bytes[1] & kSecondMask),
       minutes = bcd(bytes[2] & kMinuteMask), hours = bcd(bytes[3] & kHourMask);
  if (!frames || !seconds || !minutes || !hours) return std::nullopt;
  const bool drop = (bytes[0] & kDropFrame) != 0;
  Label label{*hours, *minutes, *seconds, *frames};
  if (doubled) {
    // The second frame of each pair is marked by the top bit of the seconds byte at 59.94 and
    // of the hours byte at 50.
    const int second_of_pair = fps == 25 ? bytes[3] & 0x80 : bytes[1] & 0x80;
    // "52823422" at 30 holds frame 12 and has the top bit of its seconds byte 0x82 set, so the
    // label's frame is 2 * 12 + 1 = 25.
    label.frames = 2 * label.frames + (second_of_pair ? 1 : 0);
    // Doubled only after the marker is read, because the choice of byte above tests for the
    // undoubled 25.
    fps *= 2;
  }
  Counting counting = nominal_counting(fps, drop);
  // Without drop frame the nominal rate is a whole number, so a video rate of 30000/1001 replaces
  // 30/1 here. One that rounds to another fps is ignored.
  if (video && nominal_fps(*video) == fps) counting.rate = *video;
  // Refuses a drop-frame flag at any fps but 30 or 60, such as one set in a 25 fps clip.
  auto checked = counting_of(counting.fps, counting.drop, counting.rate);
  if (!checked) return std::nullopt;
  // Refuses labels outside the clock, such as frame 30 at 30 fps, and moves one that drop frame
  // skips to the next label shown.
  return start_from_label(label, *checked);
}

std::optional<FlaggedLabel> avchd_start(std::string_view text) {
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != ':') return std::nullopt;
  std::array<int, 4> bytes{};  // hours, minutes, seconds, frames
  for (std::size_t i = 0; i < 4; ++i) {
    auto byte = hex_byte(text.substr(3 * i, 2));
    if (!byte) return std::nullopt;
    bytes[i] = *byte;
  }
  return label_of_bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<FlaggedLabel> packed_timecode(std::uint32_t value) {
  if (value == 0xFFFFFFFF) return std::nullopt;
  // Hours are in the highest byte: 0x01292167 gives 01:29:21 and frame 27 with the drop flag.
  return label_of_bytes(static_cast<int>(value >> 24), static_cast<int>(value >> 16 & 0xff),
                        static_cast<int>(value >> 8 & 0xff), static_cast<int>(value & 0xff));
}

std::optional<FlaggedLabel> dng_timecode(std::string_view text) {
  // The first of up to ten timecodes, eight bytes each; only the first four hold the label.
  if (text.size() < 23 || (text.size() > 23 && text[23] != ' ')) return std::nullopt;
  std::array<int, 4> bytes{};  // frames, seconds, minutes, hours
  // All eight bytes must be well-formed hex although four are used, so a damaged tail refuses the
  // whole timecode. No dot is looked for after the eighth, where the text ends or a space follows.
  for (std::size_t i = 0; i < 8; ++i) {
    if (i < 7 && text[3 * i + 2] != '.') return std::nullopt;
    auto byte = hex_byte(text.substr(3 * i, 2));
    if (!byte) return std::nullopt;
    if (i < 4) bytes[i] = *byte;
  }
  // Passed in reverse, as the text starts with the frames byte and label_of_bytes takes hours
  // first.
  return label_of_bytes(bytes[3], bytes[2], bytes[1], bytes[0]);
}
