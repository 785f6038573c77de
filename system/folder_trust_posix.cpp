#include <grp.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "folder_trust.h"

namespace fs = std::filesystem;

std::expected<Untrusted, std::string> untrusted_in(const fs::path& folder, const fs::path&) {
  // The folder's mode bits decide who may put a program in it; root owns what a package manager
  // put there.
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0)
    return std::unexpected("stat: " + std::generic_category().message(errno));
  Untrusted found;
  if (st.st_mode & S_IWGRP) {
    const group* owner = ::getgrgid(st.st_gid);
    found.changers.push_back("the group " +
                             (owner ? std::string(owner->gr_name) : std::to_string(st.st_gid)));
  }
  if (st.st_mode & S_IWOTH) found.changers.push_back("every user");
  return found;
}

std::optional<std::string> account_name(std::string_view) {
  // The changers named here are groups and "every user", already in words.
  return std::nullopt;
}
