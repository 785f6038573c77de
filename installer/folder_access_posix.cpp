#include <grp.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "folder_access.h"
#include "path_text.h"

namespace fs = std::filesystem;

namespace {

std::string reason_of(int error) {
  return std::generic_category().message(error);
}

}  // namespace

std::expected<Untrusted, std::string> create_protected_folder(const fs::path& folder) {
  // Others may read and enter it, and only its owner may change it.
  if (::mkdir(folder.c_str(), 0755) != 0) return std::unexpected("mkdir: " + reason_of(errno));
  return Untrusted{};
}

std::expected<Untrusted, std::string> untrusted_in(const fs::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return std::unexpected("stat: " + reason_of(errno));
  Untrusted found;
  if (st.st_mode & S_IWGRP) {
    const group* owner = ::getgrgid(st.st_gid);
    found.changers.push_back("the group " +
                             (owner ? std::string(owner->gr_name) : std::to_string(st.st_gid)));
  }
  if (st.st_mode & S_IWOTH) found.changers.push_back("every user");
  return found;
}

std::vector<std::string> lock_down_commands(const fs::path& folder, const Untrusted&) {
  return {"chmod go-w \"" + path_text(folder) + "\""};
}

std::string where_to_run_commands() {
  return "in a terminal as root";
}

std::optional<std::string> account_name(std::string_view) {
  // The changers named here are groups and "every user", already in words.
  return std::nullopt;
}
