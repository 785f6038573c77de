#pragma once

#include <string>
#include <string_view>

// Conversions between the program's UTF-8 text and the wide text of the Windows API; a lone
// surrogate in wide text becomes '?'.
std::wstring wide_text(std::string_view utf8);
std::string utf8_text(std::wstring_view wide);

// The system's description of a Windows error code, after the failed call's name: "call: reason".
std::string windows_error(std::string_view call, unsigned long error);
