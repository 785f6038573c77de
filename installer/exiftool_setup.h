#pragma once

#include <iosfwd>

// Sets ExifTool up the way this system installs it, talking with the user through `in` and `out`;
// returns the program's exit status. On Windows this copies the download's ExifTool to
// C:\exiftool; elsewhere ExifTool comes from the system's package manager, so it only checks.
int set_up_exiftool(std::istream& in, std::ostream& out);
