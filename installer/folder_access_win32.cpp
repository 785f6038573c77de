#include "folder_access.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// clang-format off: the security headers need windows.h first.
#include <aclapi.h>
#include <sddl.h>
// clang-format on

#include "folder_permissions.h"
#include "path_text.h"
#include "windows_error.h"

namespace fs = std::filesystem;

namespace {

// SDDL text is ASCII: SIDs, codes and numbers.
std::string ascii_text(const wchar_t* text) {
  std::string ascii;
  for (; *text != L'\0'; ++text) ascii += static_cast<char>(*text);
  return ascii;
}

// The SID of the account that runs the setup, as "S-1-5-21-...".
std::expected<std::string, std::string> current_user_sid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    return std::unexpected("OpenProcessToken: " + reason_of(GetLastError()));
  }
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> user(size);
  const BOOL got = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
  const DWORD error = GetLastError();
  CloseHandle(token);
  if (!got) return std::unexpected("GetTokenInformation: " + reason_of(error));
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) {
    return std::unexpected("ConvertSidToStringSidW: " + reason_of(GetLastError()));
  }
  std::string sid = ascii_text(text);
  LocalFree(text);
  return sid;
}

}  // namespace

std::expected<void, std::string> create_protected_folder(const fs::path& folder) {
  const auto sid = current_user_sid();
  if (!sid) return std::unexpected(sid.error());
  const std::string sddl = protected_folder_sddl(*sid);
  const std::wstring wide(sddl.begin(), sddl.end());
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(wide.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    return std::unexpected("ConvertStringSecurityDescriptorToSecurityDescriptorW: " +
                           reason_of(GetLastError()));
  }
  // The folder is made with its permissions in one step, so it is never open to others, not even
  // for a moment.
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const BOOL made = CreateDirectoryW(folder.c_str(), &attributes);
  const DWORD error = GetLastError();
  LocalFree(descriptor);
  if (!made) return std::unexpected("CreateDirectoryW: " + reason_of(error));
  return {};
}

std::expected<std::vector<std::string>, std::string> who_may_change(const fs::path& folder) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD error =
      GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, nullptr, nullptr, &descriptor);
  if (error != ERROR_SUCCESS) return std::unexpected("GetNamedSecurityInfoW: " + reason_of(error));
  wchar_t* text = nullptr;
  const BOOL converted = ConvertSecurityDescriptorToStringSecurityDescriptorW(
      descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr);
  const DWORD convert_error = GetLastError();
  LocalFree(descriptor);
  if (!converted) {
    return std::unexpected("ConvertSecurityDescriptorToStringSecurityDescriptorW: " +
                           reason_of(convert_error));
  }
  const std::string sddl = ascii_text(text);
  LocalFree(text);
  return groups_that_may_change(sddl);
}

std::string lock_down_command(const fs::path& folder) {
  // The groups by SID (SYSTEM, Administrators, Users, Authenticated Users, Everyone): their names
  // are translated on Windows in other languages.
  return "icacls \"" + path_text(folder) +
         "\" /inheritance:r /grant:r *S-1-5-18:(OI)(CI)F *S-1-5-32-544:(OI)(CI)F "
         "*S-1-5-32-545:(OI)(CI)RX /remove:g *S-1-5-11 *S-1-1-0";
}
