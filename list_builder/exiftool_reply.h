#pragma once

#include <optional>
#include <string>
#include <vector>

// Each tag's value as ExifTool prints it with -n, or nothing where the file has no such tag.
using TagValues = std::vector<std::optional<std::string>>;

// The values of `tags` in the lines that ExifTool printed with -args ("-Tag=value"), one for
// each tag asked for, in order; lines of other tags, and anything else, are passed over.
TagValues tag_values(const std::vector<std::string>& tags, const std::vector<std::string>& lines);
