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

// The owner and the access control list of a file or folder, in SDDL text; an empty error when
// nothing is there.
std::expected<std::string, std::string> security_text(const fs::path& path) {
  constexpr SECURITY_INFORMATION kWanted = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD error = GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, kWanted, nullptr, nullptr,
                                            nullptr, nullptr, &descriptor);
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::unexpected("");
  if (error != ERROR_SUCCESS) return std::unexpected("GetNamedSecurityInfoW: " + reason_of(error));
  wchar_t* text = nullptr;
  const BOOL converted = ConvertSecurityDescriptorToStringSecurityDescriptorW(
      descriptor, SDDL_REVISION_1, kWanted, &text, nullptr);
  const DWORD convert_error = GetLastError();
  LocalFree(descriptor);
  if (!converted) {
    return std::unexpected("ConvertSecurityDescriptorToStringSecurityDescriptorW: " +
                           reason_of(convert_error));
  }
  std::string sddl = ascii_text(text);
  LocalFree(text);
  return sddl;
}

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
        error, "ConvertStringSecurityDescriptorToSecurityDescriptorW: " + reason_of(error)});
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const BOOL made = CreateDirectoryW(folder.c_str(), &attributes);
  const DWORD error = GetLastError();
  LocalFree(descriptor);
  if (!made) return std::unexpected(Failure{error, "CreateDirectoryW: " + reason_of(error)});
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

std::expected<Untrusted, std::string> untrusted_in(const fs::path& folder) {
  const auto sid = current_user_sid();
  if (!sid) return std::unexpected(sid.error());
  Untrusted found;
  std::string error;
  // The folder whole; of what is in it, only the entries of its own, as the rest comes from the
  // folder. A file that is not there is nothing to check.
  const auto check = [&](const fs::path& path, bool explicit_only) {
    const auto sddl = security_text(path);
    if (sddl) find_untrusted(*sddl, *sid, explicit_only, found);
    if (!sddl && error.empty() && !sddl.error().empty()) error = sddl.error();
  };
  check(folder, false);
  check(folder / L"exiftool.exe", true);
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder / L"exiftool_files", ec), end; !ec && it != end;
       it.increment(ec))
    check(it->path(), true);
  if (!error.empty()) return std::unexpected(error);
  return found;
}

std::vector<std::string> lock_down_commands(const fs::path& folder, const Untrusted& found) {
  return lock_down_lines(path_text(folder), found);
}

std::string where_to_run_commands() {
  // Windows 11 opens PowerShell as its administrator terminal; older ones, Command Prompt.
  return "in an administrator terminal (Command Prompt or PowerShell)";
}

std::optional<std::string> account_name(std::string_view sid) {
  // Aliases as SDDL writes them ("BU") are read too.
  const std::wstring wide(sid.begin(), sid.end());
  PSID binary = nullptr;
  if (!ConvertStringSidToSidW(wide.c_str(), &binary)) return std::nullopt;
  wchar_t name[256];
  wchar_t domain[256];
  DWORD name_size = 256;
  DWORD domain_size = 256;
  SID_NAME_USE use;
  const BOOL found =
      LookupAccountSidW(nullptr, binary, name, &name_size, domain, &domain_size, &use);
  LocalFree(binary);
  if (!found) return std::nullopt;
  // A user goes with the machine or the domain it belongs to ("PC\\anna"); a group alone.
  std::wstring shown = name;
  if (use == SidTypeUser && domain[0] != L'\0') shown = std::wstring(domain) + L"\\" + name;
  return path_text(fs::path(shown));
}
