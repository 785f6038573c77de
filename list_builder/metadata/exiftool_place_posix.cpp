/*
 * Names ExifTool without a folder, and makes a file's path absolute so that it cannot begin with
 * '-'.
 */
#include <system_error>

#include "exiftool_reader.h"

ExifToolPlace exiftool_place() {
  return {"exiftool", "exiftool on your PATH",
          "Install ExifTool with your package manager (for example \"apt install "
          "libimage-exiftool-perl\" or \"brew install exiftool\") and run Kestrune again."};
}

std::optional<std::filesystem::path> exiftool_file_path(const std::filesystem::path& file) {
  // Names are bytes, which ExifTool is given as they are.
  std::error_code error;
  // With an error code, a current folder that cannot be read gives nothing rather than an
  // exception.
  std::filesystem::path absolute = std::filesystem::absolute(file, error);
  if (error) return std::nullopt;
  return absolute;
}
