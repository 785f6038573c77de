/*
 * Takes a frame's timecode from the first of the DPX, OpenEXR and CinemaDNG fields that decodes,
 * paired with that format's own rate, which may be missing.
 */
#include "sequence_timecode.h"

#include <charconv>
#include <string_view>

namespace {

// The first number of a text of numbers apart by spaces, where it fits 32 bits.
std::optional<std::uint32_t> first_word(std::string_view text) {
  // Without a space, find returns npos and the whole text stays.
  text = text.substr(0, text.find(' '));
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit without an error, so the end check is what refuses
  // "12x"; 4294967296 fails as out of range.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<FlaggedLabel> packed(const std::optional<std::string>& text) {
  auto value = text ? first_word(*text) : std::nullopt;
  return value ? packed_timecode(*value) : std::nullopt;
}

}  // namespace

std::optional<FrameTimecode> frame_timecode(const FrameTags& tags) {
  if (!tags.dpx_odd_header)
    if (auto label = packed(tags.dpx_timecode))
      return FrameTimecode{*label, tags.dpx_rate ? tags.dpx_rate : tags.dpx_original_rate};
  if (auto label = packed(tags.exr_timecode)) return FrameTimecode{*label, tags.exr_rate};
  if (tags.dng_timecode)
    if (auto label = dng_timecode(*tags.dng_timecode)) return FrameTimecode{*label, tags.dng_rate};
  return std::nullopt;
}
