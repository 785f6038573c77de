#pragma once

#include <string>

// The system's description of a Windows error code (a DWORD), as UTF-8 without its line end.
std::string reason_of(unsigned long error);
