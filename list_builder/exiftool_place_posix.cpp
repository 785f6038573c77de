#include "exiftool_reader.h"

ExifToolPlace exiftool_place() {
  return {"exiftool", "exiftool on your PATH",
          "Install ExifTool with your package manager (for example \"apt install "
          "libimage-exiftool-perl\" or \"brew install exiftool\") and run Kestrune again."};
}

std::optional<std::filesystem::path> exiftool_file_path(const std::filesystem::path& file) {
  // Names are bytes, which ExifTool is given as they are.
  return file;
}
