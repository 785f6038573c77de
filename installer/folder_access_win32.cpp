#include "folder_access.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// clang-format off: the security headers need windows.h first.
#include <sddl.h>
// clang-format on

#include "folder_permissions.h"
#include "path_text.h"
#include "user_sid.h"
#include "windows_text.h"

namespace fs = std::filesystem;

namespace {

// A failed step: the system's error code and what to tell the user.
struct Failure {
  DWORD code;
  std::string text;
};

// Makes the folder with the security descriptor `sddl` in one step, so that it is never open to
// others, not even for a moment.
std::expected<void, Failure> create_folder_as(const fs::path& folder, const std::string& sddl) {
  const std::wstring wide(sddl.begin(), sddl.end());
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(wide.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    const DWORD error = GetLastError();
    return std::unexpected(Failure{
        error, windows_failure("ConvertStringSecurityDescriptorToSecurityDescriptorW", error)});
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const BOOL made = CreateDirectoryW(folder.c_str(), &attributes);
  const DWORD error = GetLastError();
  LocalFree(descriptor);
  if (!made) return std::unexpected(Failure{error, windows_failure("CreateDirectoryW", error)});
  return {};
}

}  // namespace

std::expected<Untrusted, std::string> create_protected_folder(const fs::path& folder) {
  auto made = create_folder_as(folder, protected_folder_sddl(std::nullopt));
  if (made) return Untrusted{};
  // Only an administrator may make Administrators the owner: for anyone else the folder is
  // theirs, which other users of the machine are warned about.
  if (made.error().code != ERROR_INVALID_OWNER) return std::unexpected(made.error().text);
  const auto sid = current_user_sid();
  if (!sid) return std::unexpected(sid.error());
  made = create_folder_as(folder, protected_folder_sddl(*sid));
  if (!made) return std::unexpected(made.error().text);
  return Untrusted{{*sid}, {*sid}, {}};
}

std::vector<std::string> lock_down_commands(const fs::path& folder, const Untrusted& found) {
  return lock_down_lines(path_text(folder), found);
}

std::string where_to_run_commands() {
  // Windows 11 opens PowerShell as its administrator terminal; older ones, Command Prompt.
  return "in an administrator terminal (Command Prompt or PowerShell)";
}
