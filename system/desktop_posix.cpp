#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "desktop.h"
#include "path_text.h"
#include "user_dirs.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return value;
}

// Where the desktops keep user-dirs.dirs. A relative XDG_CONFIG_HOME counts as unset, as the
// XDG base directory rules say.
fs::path user_dirs_file(const fs::path& home) {
  std::optional<std::string> config = environment("XDG_CONFIG_HOME");
  if (config && fs::path(*config).is_absolute()) return fs::path(*config) / "user-dirs.dirs";
  return home / ".config" / "user-dirs.dirs";
}

// The file's text; nothing when it is missing, unreadable or no regular file. It is opened
// without waiting, so that a FIFO in its place cannot hold the run up.
std::optional<std::string> read_user_dirs(const fs::path& file) {
  int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status;
  std::optional<std::string> text;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    text.emplace();
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text->append(buffer, got);
    if (got < 0) text.reset();
  }
  close(fd);
  return text;
}

}  // namespace

std::expected<fs::path, std::string> desktop_folder() {
  // USERPROFILE first, as on Windows, so that one environment serves both builds.
  if (std::optional<std::string> profile = environment("USERPROFILE"))
    return fs::path(*profile) / "Desktop";
  std::optional<std::string> home = environment("HOME");
  if (!home)
    return std::unexpected(
        "neither USERPROFILE nor HOME is set. Set USERPROFILE to your home folder and run "
        "Kestrune again.");
  // The session's own Desktop, which has another name in many languages or where the user
  // moved it; a file that names none leaves the usual one.
  fs::path file = user_dirs_file(*home);
  std::optional<std::string> text = read_user_dirs(file);
  std::optional<fs::path> named = text ? desktop_from_user_dirs(*text, *home) : std::nullopt;
  if (!named) return fs::path(*home) / "Desktop";
  std::error_code error;
  if (fs::status(*named, error).type() == fs::file_type::not_found)
    return std::unexpected(path_text(*named) + " does not exist, yet XDG_DESKTOP_DIR in " +
                           path_text(file) +
                           " names it as your Desktop. Create that folder, or set "
                           "XDG_DESKTOP_DIR there to the folder you use, and run Kestrune again.");
  return *named;
}

std::string missing_desktop_remedy() {
  return "Create that folder, then run Kestrune again.";
}
