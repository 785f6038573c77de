// kestrune_install: places ExifTool where kestrune_main starts it, C:\exiftool\exiftool.exe.
#include <iostream>

#include "exiftool_setup.h"

int main() {
  return set_up_exiftool(std::cin, std::cout);
}
