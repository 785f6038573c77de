/*
 * Looks for each tag asked for among all the lines, so the order of the lines does not matter.
 */
#include "exiftool_reply.h"

TagValues tag_values(const std::vector<std::string>& tags, const std::vector<std::string>& lines) {
  TagValues values(tags.size());
  for (std::size_t i = 0; i < tags.size(); ++i) {
    // With the '=' in the prefix, "StartTimecode" does not match a "StartTimecodeTimeValue" line.
    // If a tag is printed twice, the later line wins.
    std::string prefix = "-" + tags[i] + "=";
    for (const std::string& line : lines)
      if (line.starts_with(prefix)) values[i] = line.substr(prefix.size());
  }
  return values;
}
