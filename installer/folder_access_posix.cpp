#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "folder_access.h"
#include "path_text.h"

namespace fs = std::filesystem;

std::expected<Untrusted, std::string> create_protected_folder(const fs::path& folder) {
  // Others may read and enter it, and only its owner may change it.
  if (::mkdir(folder.c_str(), 0755) != 0)
    return std::unexpected("mkdir: " + std::generic_category().message(errno));
  return Untrusted{};
}

std::vector<std::string> lock_down_commands(const fs::path& folder, const Untrusted&) {
  return {"chmod go-w \"" + path_text(folder) + "\""};
}

std::string where_to_run_commands() {
  return "in a terminal as root";
}
