#pragma once

#include <expected>
#include <string>

// The SID of the account that runs the program, as "S-1-5-21-..." (Windows only). The error names
// the failed call, in the system's words.
std::expected<std::string, std::string> current_user_sid();
