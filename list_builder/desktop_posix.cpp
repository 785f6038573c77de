#include <cstdlib>

#include "desktop.h"

std::expected<std::filesystem::path, std::string> desktop_folder() {
  // USERPROFILE first, as on Windows, so that one environment serves both builds.
  for (const char* name : {"USERPROFILE", "HOME"}) {
    const char* profile = std::getenv(name);
    if (profile != nullptr && *profile != '\0') return std::filesystem::path(profile) / "Desktop";
  }
  return std::unexpected("neither USERPROFILE nor HOME is set");
}
