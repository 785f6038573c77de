#include "exiftool_trust.h"

std::string exiftool_trust_warning(const std::filesystem::path&) {
  // ExifTool comes from the system's package manager, in folders that only root may change.
  return {};
}
