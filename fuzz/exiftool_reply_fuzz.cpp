// ExifTool's reply: any bytes on ExifTool's output give one value or none for each tag asked
// for, each of them a line that ExifTool printed for that tag, and the clip timing takes any of
// them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clip_timing.h"
#include "exiftool_reply.h"
#include "fuzz_check.h"

namespace {

// The output's lines as the child process gives them: split at LF, a CR before it dropped.
std::vector<std::string> output_lines(std::string_view output) {
  std::vector<std::string> lines;
  while (!output.empty()) {
    std::size_t end = std::min(output.find('\n'), output.size());
    std::string line(output.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    output.remove_prefix(std::min(end + 1, output.size()));
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view output(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines = output_lines(output);
  const std::vector<std::string> tags = {"StartTimecodeTimeValue", "Duration"};
  TagValues values = tag_values(tags, lines);
  fuzz_check(values.size() == tags.size(), "one value or none for each tag asked for");
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (!values[i]) continue;
    std::string line = "-" + tags[i] + "=" + *values[i];
    fuzz_check(std::find(lines.begin(), lines.end(), line) != lines.end(),
               "a value is what ExifTool printed for its tag");
  }

  const FrameRate& rate = fuzz_rate(static_cast<std::uint8_t>(size));
  Timecode handles = *make_handles(rate, "12");
  ClipTiming timing = clip_times({values[0], values[1]}, rate, handles, 1);
  if (timing.times)
    fuzz_check(timing.times->newStartTC.number < timing.times->newEndTC.number,
               "an event runs forward");
  return 0;
}
