/*
 * Splits an image frame's name round its last number and writes numbers and whole runs back in the
 * same spelling. The digit count taken in frame_name is what lets frame_number_text restore the
 * leading zeros.
 */
#include "frame_run.h"

#include <algorithm>
#include <array>

#include "ascii_case.h"

namespace {

constexpr std::array<std::string_view, 6> kFrameExtensions = {".dpx", ".exr",  ".dng",
                                                              ".tif", ".tiff", ".ari"};
// More digits than this no frame counter writes, and they would not fit a frame count.
constexpr std::size_t kMostDigits = 15;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<FrameName> frame_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string extension = ascii_lower(std::string(name.substr(dot)));
  if (std::find(kFrameExtensions.begin(), kFrameExtensions.end(), extension) ==
      kFrameExtensions.end())
    return std::nullopt;
  // The scan may start inside the extension because none of the accepted ones holds a digit.
  std::size_t end = name.size();
  while (end > 0 && !is_digit(name[end - 1])) --end;
  std::size_t begin = end;
  while (begin > 0 && is_digit(name[begin - 1])) --begin;
  if (begin == end || end - begin > kMostDigits) return std::nullopt;
  // "A001C004_.0086400.dpx" gives the prefix "A001C004_.", number 86400, 7 digits and the suffix
  // ".dpx".
  FrameName frame{std::string(name.substr(0, begin)), 0, end - begin,
                  std::string(name.substr(end))};
  for (char c : name.substr(begin, end - begin)) frame.number = frame.number * 10 + (c - '0');
  return frame;
}

std::string frame_number_text(const FrameRun& run, std::int64_t number) {
  std::string digits = std::to_string(number);
  // Only pads: a run of 2 digits spells 7 as "07" and leaves 100 whole.
  if (digits.size() < run.digits) digits.insert(0, run.digits - digits.size(), '0');
  return digits;
}

std::string run_name(const FrameRun& run) {
  return run.prefix + "[" + frame_number_text(run, run.first) + "-" +
         frame_number_text(run, run.last) + "]" + run.suffix;
}
