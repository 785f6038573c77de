#pragma once

#include <string>
#include <string_view>
#include <vector>

// The Windows command line that gives a program exactly `args` (UTF-8), its own name first, as
// the C runtime's parser splits it: each argument quoted when it holds white space or quotes.
std::string windows_command_line(const std::vector<std::string>& args);
