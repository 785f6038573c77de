#include "red_timecode.h"

#include "camera_timecode.h"

namespace {

std::optional<RedStart> start_of(const std::optional<std::string>& text, const Counting& counting) {
  return text ? red_start(*text, counting) : std::nullopt;
}

}  // namespace

std::optional<RedStart> red_start(std::string_view text, const Counting& counting) {
  auto label = label_fields(text);
  if (!label) return std::nullopt;
  // Each frame of the half rate is two of the clip's.
  if (counting.fps > 30 && label->frames >= 0 && label->frames < counting.fps / 2) {
    Label doubled = *label;
    doubled.frames *= 2;
    auto read = start_from_label(doubled, counting);
    if (read) return RedStart{read->start, true};
  }
  auto read = start_from_label(*label, counting);
  if (!read) return std::nullopt;
  return RedStart{read->start, false};
}

std::vector<std::size_t> red_breaks(const std::vector<RedSegment>& segments,
                                    const Counting& counting) {
  std::vector<std::size_t> breaks;
  // RED's timecode never drops frames.
  const std::int64_t day = std::int64_t{counting.fps} * 86400;
  for (std::size_t i = 1; i < segments.size(); ++i) {
    auto before = start_of(segments[i - 1].start, counting);
    auto start = start_of(segments[i].start, counting);
    if (!before || !start) continue;
    // A file's frames are below kMostRedAtoms, a start below a day: the sum cannot overflow.
    std::int64_t expected = (before->start.frames + segments[i - 1].frames) % day;
    // A label at half the rate names only every other frame.
    if (start->half_rate) expected -= expected % 2;
    if (start->start.frames != expected) breaks.push_back(i);
  }
  return breaks;
}
