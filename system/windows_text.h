#pragma once

#include <string>
#include <string_view>

// Conversions between the program's UTF-8 text and the wide text of the Windows API; a lone
// surrogate in wide text becomes '?'.
std::wstring wide_text(std::string_view utf8);
std::string utf8_text(std::wstring_view wide);

// The system's description of a Windows error code (a DWORD), as UTF-8 without its line end:
// "Access is denied."
std::string windows_reason(unsigned long error);

// That description after the failed call's name, whole ("call: Access is denied."), or without its
// full stop, for a sentence to go on after it ("call: Access is denied").
std::string windows_failure(std::string_view call, unsigned long error);
std::string windows_error(std::string_view call, unsigned long error);
