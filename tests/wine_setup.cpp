// Makes the wine prefix that a group of wine tests shares, or ends its wine server:
//   wine_setup create ROOT [EXIFTOOL_FOLDER]   (EXIFTOOL_FOLDER is copied to C:\exiftool)
//   wine_setup end ROOT
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>

#include "wine_prefix.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: wine_setup create|end ROOT [EXIFTOOL_FOLDER]\n";
    return 2;
  }
  try {
    WinePrefix prefix(argv[2]);
    if (std::strcmp(argv[1], "end") == 0) {
      prefix.end();
      return 0;
    }
    prefix.create();
    if (argc > 3) fs::copy(argv[3], prefix.drive_c() / "exiftool", fs::copy_options::recursive);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}
