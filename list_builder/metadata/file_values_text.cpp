/*
 * Turns the values read from a clip's file, and the request to read them, into text and back, so
 * that two processes can trade them over a socket. Writer and reader are pairs that must change
 * together: add_result with take_result and its lambdas, the segment loop with take_segment, and
 * both request functions through flags_of. The values are lines, since their words can be
 * flattened to one line, while the request's fields end in NUL, since a path may hold a line end.
 * Reading is strict: an unknown word, a wrong count of numbers or a missing close refuses the
 * whole text.
 */
#include "file_values_text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "path_text.h"

namespace {

// A line's first word says what it holds: "frames", "track", "sound", "red", then "ok" and
// numbers, or "error" and the words; "reference" or "rate" and its text; "segment", a RED file's
// frames and, after them, its start timecode's text where it has one; "end" closes the text.

std::string one_line(std::string words) {
  // Replaced one for one, so "box\nruns" comes back as "box runs". A line end left in would split
  // the value, and its second half would make the reader refuse the text.
  for (char& c : words)
    if (c == '\n' || c == '\r') c = ' ';
  return words;
}

template <typename Value, typename Numbers>
void add_result(std::string& text, const char* what,
                const std::optional<std::expected<Value, std::string>>& result,
                const Numbers& numbers) {
  // A value that was not read for writes no line, and so stays as it was in the tags that take the
  // text.
  if (!result) return;
  text += what;
  if (*result) {
    text += " ok";
    for (std::int64_t n : numbers(**result)) text += " " + std::to_string(n);
  } else {
    text += " error " + one_line(result->error());
  }
  text += '\n';
}

void add_text(std::string& text, const char* what, const std::optional<std::string>& value) {
  if (value) text += std::string(what) + " " + one_line(*value) + "\n";
}

// The numbers after "ok", exactly `count` of them, or nothing.
std::optional<std::vector<std::int64_t>> numbers_of(std::string_view rest, std::size_t count) {
  std::vector<std::int64_t> numbers;
  while (!rest.empty()) {
    // from_chars skips no spaces, so exactly one must stand before a number: " 90 30 1" gives
    // three, while a doubled or trailing space, or the "x" left of " 5x", gives nothing.
    if (rest.front() != ' ') return std::nullopt;
    rest.remove_prefix(1);
    std::int64_t n = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (error != std::errc{}) return std::nullopt;
    numbers.push_back(n);
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  }
  // The callers index the numbers without a check of their own, so the count must hold here.
  if (numbers.size() != count) return std::nullopt;
  return numbers;
}

// Reads "ok ..." or "error ..." into `result` through `make`; false when it is neither.
template <typename Value, typename Make>
bool take_result(std::string_view rest, std::size_t count,
                 std::optional<std::expected<Value, std::string>>& result, const Make& make) {
  if (rest.starts_with(" error ")) {
    result = std::unexpected(std::string(rest.substr(7)));
    return true;
  }
  if (!rest.starts_with(" ok")) return false;
  // What follows "ok" must be empty or start with a space, so a longer word such as "okay" is
  // refused here too.
  auto numbers = numbers_of(rest.substr(3), count);
  if (!numbers) return false;
  result = make(*numbers);
  return true;
}

// " <frames>" or " <frames> <start>", a RED file of the clip after those before it.
bool take_segment(std::string_view rest, ClipTags& tags) {
  // A RED clip has either an error or its files' frames; a segment after an error is refused.
  if (tags.red_segments && !*tags.red_segments) return false;
  if (!rest.starts_with(' ')) return false;
  rest.remove_prefix(1);
  RedSegment segment;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), segment.frames);
  if (error != std::errc{}) return false;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  // "segment 7" has no start timecode, while "segment 7 " has an empty one: the space alone tells
  // them apart.
  if (!rest.empty()) {
    if (rest.front() != ' ') return false;
    segment.start = std::string(rest.substr(1));
  }
  if (!tags.red_segments) tags.red_segments = std::vector<RedSegment>{};
  (*tags.red_segments)->push_back(std::move(segment));
  return true;
}

bool take_line(std::string_view line, ClipTags& tags) {
  const std::size_t space = line.find(' ');
  const std::string_view what = line.substr(0, space);
  // The rest keeps its leading space, so that "reference" without a value is refused but
  // "reference " gives an empty one.
  const std::string_view rest = space == std::string_view::npos ? "" : line.substr(space);
  using Numbers = std::vector<std::int64_t>;
  if (what == "frames")
    return take_result(rest, 3, tags.picture_frames, [](const Numbers& n) {
      return PictureFrames{n[0], {n[1], n[2]}};
    });
  if (what == "track")
    return take_result(rest, 5, tags.track_start, [](const Numbers& n) {
      return TrackTimecode{n[0], static_cast<std::uint32_t>(n[1]), static_cast<std::uint32_t>(n[2]),
                           static_cast<std::uint32_t>(n[3]), n[4] != 0};
    });
  if (what == "sound")
    return take_result(rest, 2, tags.sound_length, [](const Numbers& n) {
      // A count past the signed range is written as a negative number and cast back whole: 2^63 +
      // 5 travels as -9223372036854775803.
      return SoundLength{static_cast<std::uint64_t>(n[0]), static_cast<std::uint64_t>(n[1])};
    });
  if (what == "red" && rest.starts_with(" error ")) {
    tags.red_segments = std::unexpected(std::string(rest.substr(7)));
    return true;
  }
  if (what == "segment") return take_segment(rest, tags);
  if (!rest.starts_with(' ')) return false;
  if (what == "reference")
    tags.time_reference = std::string(rest.substr(1));
  else if (what == "rate")
    tags.sample_rate = std::string(rest.substr(1));
  else
    return false;
  return true;
}

// The reads' flags in their order, one character each.
constexpr std::size_t kReadFlags = 6;

// Writer and reader both walk this order, so a new flag needs its place here and a larger
// kReadFlags. A request for movie frames alone is "100000", for RED alone "000001".
std::array<bool*, kReadFlags> flags_of(FileReads& reads) {
  return {&reads.movie_frames, &reads.stream_frames,  &reads.track_start,
          &reads.sound,        &reads.time_reference, &reads.red};
}

}  // namespace

std::string file_values_text(const ClipTags& tags) {
  std::string text;
  add_result(text, "frames", tags.picture_frames, [](const PictureFrames& f) {
    return std::vector<std::int64_t>{f.frames, f.rate.num, f.rate.den};
  });
  add_result(text, "track", tags.track_start, [](const TrackTimecode& t) {
    return std::vector<std::int64_t>{t.frame_number, t.time_scale, t.frame_duration,
                                     t.frames_per_second, t.drop};
  });
  add_result(text, "sound", tags.sound_length, [](const SoundLength& s) {
    return std::vector<std::int64_t>{static_cast<std::int64_t>(s.samples),
                                     static_cast<std::int64_t>(s.sample_rate)};
  });
  if (tags.red_segments && !*tags.red_segments)
    text += "red error " + one_line(tags.red_segments->error()) + "\n";
  if (tags.red_segments && *tags.red_segments)
    for (const RedSegment& segment : **tags.red_segments)
      text += "segment " + std::to_string(segment.frames) +
              (segment.start ? " " + one_line(*segment.start) : "") + "\n";
  add_text(text, "reference", tags.time_reference);
  add_text(text, "rate", tags.sample_rate);
  // Written even where there are no values, so that "nothing was given" differs from the empty
  // text of a process that failed.
  return text + "end\n";
}

bool take_file_values(std::string_view text, ClipTags& tags) {
  // Filled in a copy, so that a bad line after good ones leaves the caller's tags untouched.
  ClipTags taken = tags;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line == "end") {
      // Nothing may follow the closing line.
      if (!text.empty()) return false;
      tags = std::move(taken);
      return true;
    }
    if (!take_line(line, taken)) return false;
  }
  return false;
}

// The flags, then each path, each closed by a NUL.
std::string file_request_text(const FileRequest& request) {
  // A copy, as flags_of gives pointers that can be written through.
  FileReads reads = request.reads;
  std::string text;
  for (bool* flag : flags_of(reads)) text += *flag ? '1' : '0';
  text += '\0';
  text += path_text(request.file) + '\0';
  for (const std::filesystem::path& more : request.more) text += path_text(more) + '\0';
  return text;
}

std::optional<FileRequest> take_file_request(std::string_view text) {
  std::vector<std::string_view> fields;
  while (!text.empty()) {
    const std::size_t end = text.find('\0');
    // A field without its NUL was cut short, and an empty one is no path; either refuses the
    // request.
    if (end == std::string_view::npos || end == 0) return std::nullopt;
    fields.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  // The flags and the clip's own file must be there; later files are optional. The length check
  // also keeps the flag loop's index in range.
  if (fields.size() < 2 || fields[0].size() != kReadFlags) return std::nullopt;
  FileRequest request;
  std::size_t at = 0;
  for (bool* flag : flags_of(request.reads)) {
    const char c = fields[0][at++];
    if (c != '0' && c != '1') return std::nullopt;
    *flag = c == '1';
  }
  request.file = path_from_text(std::string(fields[1]));
  for (std::size_t i = 2; i < fields.size(); ++i)
    request.more.push_back(path_from_text(std::string(fields[i])));
  return request;
}
