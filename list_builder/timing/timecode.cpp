#include "timecode.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "rational.h"

namespace {

constexpr std::array<FrameRate, 8> kRates{{
    {"23.98", 24, 24000, 1001, false},
    {"24", 24, 24, 1, false},
    {"25", 25, 25, 1, false},
    {"29.97", 30, 30000, 1001, true},
    {"30", 30, 30, 1, false},
    {"50", 50, 50, 1, false},
    {"59.94", 60, 60000, 1001, true},
    {"60", 60, 60, 1, false},
}};

// A field of more digits than this (leading zeros aside) is no timecode anyone means, and
// keeping below it lets every sum stay well inside 64 bits.
constexpr int kMaxFieldDigits = 9;
constexpr int kMaxFractionDigits = 18;

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A whole number of at most kMaxFieldDigits significant digits.
std::optional<std::int64_t> whole_number(std::string_view field) {
  if (!all_digits(field)) return std::nullopt;
  while (field.size() > 1 && field.front() == '0') field.remove_prefix(1);
  if (field.size() > kMaxFieldDigits) return std::nullopt;
  std::int64_t n = 0;
  for (char c : field) n = n * 10 + (c - '0');
  return n;
}

// Splits a timecode text at its separators, ':' and the ';' of drop-frame labels.
std::vector<std::string_view> split_fields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ':' || text[i] == ';') {
      fields.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

std::optional<Timecode> from_label(const FrameRate& rate,
                                   const std::vector<std::string_view>& fields) {
  std::int64_t n[4];
  for (int i = 0; i < 4; ++i) {
    auto field = whole_number(fields[i]);
    if (!field) return std::nullopt;
    n[i] = *field;
  }
  return Timecode{&rate, frames_from_label(rate, {n[0], n[1], n[2], n[3]}) + 1};
}

// The value of the frame nearest to `seconds / scale` seconds of real time at the rate. The
// fields' bounds keep the product inside 127 bits and the frames far inside 64.
std::optional<Timecode> at_seconds(const FrameRate& rate, Wide seconds, Wide scale) {
  auto frames = rescale(seconds, rate.num, scale * rate.den, Rounding::nearest);
  if (!frames) return std::nullopt;
  return Timecode{&rate, *frames + 1};
}

// A length in seconds, "h:m:s.fff", turned into frames at the real rate and rounded to the
// nearest frame, exactly: the decimal digits are kept as an integer over a power of ten.
std::optional<Timecode> from_seconds(const FrameRate& rate, std::string_view h, std::string_view m,
                                     std::string_view s) {
  std::string_view fraction;
  if (std::size_t dot = s.find('.'); dot != std::string_view::npos) {
    fraction = s.substr(dot + 1);
    s = s.substr(0, dot);
    if (!all_digits(fraction) || fraction.size() > kMaxFractionDigits) return std::nullopt;
  }
  std::int64_t whole[3];
  std::string_view fields[3] = {h, m, s};
  for (int i = 0; i < 3; ++i) {
    auto n = whole_number(fields[i]);
    if (!n) return std::nullopt;
    whole[i] = *n;
  }
  Wide scale = 1;
  Wide scaled = (whole[0] * 60 + whole[1]) * 60 + whole[2];
  for (char c : fraction) {
    scale *= 10;
    scaled = scaled * 10 + (c - '0');
  }
  return at_seconds(rate, scaled, scale);
}

}  // namespace

const FrameRate* frame_rate(std::string_view text) {
  for (const FrameRate& rate : kRates)
    if (rate.text == text) return &rate;
  return nullptr;
}

std::int64_t frames_from_label(const FrameRate& rate, const Label& label) {
  std::int64_t minutes = label.hours * 60 + label.minutes;
  std::int64_t frames = (minutes * 60 + label.seconds) * rate.fps + label.frames;
  frames -= dropped_per_minute(rate.fps, rate.drop) * (minutes - minutes / 10);
  return frames;
}

std::int64_t second_start(const FrameRate& rate, std::int64_t second) {
  const std::int64_t minutes = second / 60;
  const bool skips = rate.drop && second % 60 == 0 && minutes % 10 != 0;
  return frames_from_label(
      rate, {minutes / 60, minutes % 60, second % 60, skips ? dropped_per_minute(rate.fps, rate.drop) : 0});
}

Label label_from_frames(const FrameRate& rate, std::int64_t index) {
  std::int64_t day = frames_per_day(rate.fps, rate.drop);
  std::int64_t n = ((index % day) + day) % day;
  if (rate.drop) {
    // Put back the frame numbers that the labels skipped before this frame.
    std::int64_t drop = dropped_per_minute(rate.fps, rate.drop);
    std::int64_t ten = frames_per_ten_minutes(rate.fps, rate.drop);
    std::int64_t tens = n / ten;
    std::int64_t rest = n % ten;
    n += 9 * drop * tens + (rest < drop ? 0 : drop * ((rest - drop) / (ten / 10)));
  }
  std::int64_t fps = rate.fps;
  return {n / (fps * 3600), n / (fps * 60) % 60, n / fps % 60, n % fps};
}

std::expected<Timecode, std::string> timecode_from_text(const FrameRate& rate,
                                                        std::string_view text) {
  std::vector<std::string_view> fields = split_fields(text);
  std::optional<Timecode> value;
  if (fields.size() == 4)
    value = from_label(rate, fields);
  else if (fields.size() == 3 && text.find(';') == std::string_view::npos)
    value = from_seconds(rate, fields[0], fields[1], fields[2]);
  if (value) return *value;
  // Appended rather than joined with +, which g++ 12 at -O3 warns of wrongly (-Wrestrict).
  std::string error = "\"";
  error += text;
  return std::unexpected(error + "\" is not a timecode");
}

std::string label_text(const Label& label, bool drop) {
  char text[96];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld%c%02lld",
                static_cast<long long>(label.hours), static_cast<long long>(label.minutes),
                static_cast<long long>(label.seconds), drop ? ';' : ':',
                static_cast<long long>(label.frames));
  return text;
}

std::string timecode_text(Timecode value) {
  return label_text(label_from_frames(*value.rate, value.number - 1), value.rate->drop);
}
