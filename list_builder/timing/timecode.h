#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

// One of the eight frame rates of the menu and how a timecode label counts frames at it.
struct FrameRate {
  std::string_view text;  // the menu's rate text, "29.97"
  int fps;                // frames in one timecode second, 30
  int num;                // real frames per second as a fraction, 30000 / 1001
  int den;
  bool drop;  // labels skip frame numbers so that the clock keeps up with real time
};

// The rate with this rate text, or nullptr when there is none.
const FrameRate* frame_rate(std::string_view text);

// A timecode value: a frame number at a rate. Frames are numbered from one, so the label
// 00:00:00:00 is frame 1; plus, minus and times act on that number as plain integers.
struct Timecode {
  const FrameRate* rate;
  std::int64_t number;
};

constexpr Timecode operator+(Timecode a, Timecode b) {
  return {a.rate, a.number + b.number};
}
constexpr Timecode operator-(Timecode a, Timecode b) {
  return {a.rate, a.number - b.number};
}
constexpr Timecode operator-(Timecode a, std::int64_t n) {
  return {a.rate, a.number - n};
}
constexpr Timecode operator*(Timecode a, std::int64_t n) {
  return {a.rate, a.number * n};
}

// The value of a timecode text at a rate. Four fields "h:m:s:f" (";" may stand for any ':', as
// drop-frame labels are written) are a label, a drop-frame label at a drop-frame rate; three
// fields "h:m:s.fff" or "h:m:s" are a real-time length in seconds, rounded to the nearest frame.
std::expected<Timecode, std::string> timecode_from_text(const FrameRate& rate,
                                                        std::string_view text);

// The label of a value: two digits a field, hours within one day, ";" before the frames at a
// drop-frame rate.
std::string timecode_text(Timecode value);

// The fields of a label as numbers.
struct Label {
  std::int64_t hours, minutes, seconds, frames;
};

// A label's text: two digits a field, ";" before the frames at drop frame.
std::string label_text(const Label& label, bool drop);

// The frame index (counted from zero) that a label names, and back.
std::int64_t frames_from_label(const FrameRate& rate, const Label& label);
Label label_from_frames(const FrameRate& rate, std::int64_t index);

// The frame index of the first label that second `second` of the clock shows, counted from
// 00:00:00:00: its frame 00, or at drop frame the first frame number its minute keeps
// (00:01:00;02 at 29.97).
std::int64_t second_start(const FrameRate& rate, std::int64_t second);
