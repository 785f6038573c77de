#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// clang-format off: the security headers need windows.h first.
#include <aclapi.h>
#include <sddl.h>
// clang-format on

#include <expected>
#include <system_error>

#include "exiftool_trust.h"
#include "path_text.h"
#include "windows_text.h"

namespace fs = std::filesystem;

namespace {

// The SID of the account that runs the program, as "S-1-5-21-...".
std::expected<std::string, std::string> current_user_sid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return std::unexpected(windows_error("OpenProcessToken", GetLastError()));
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> user(size);
  const BOOL got = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
  const DWORD error = GetLastError();
  CloseHandle(token);
  if (!got) return std::unexpected(windows_error("GetTokenInformation", error));
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text))
    return std::unexpected(windows_error("ConvertSidToStringSidW", GetLastError()));
  std::string sid = utf8_text(text);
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
  if (error != ERROR_SUCCESS) return std::unexpected(windows_error("GetNamedSecurityInfoW", error));
  wchar_t* text = nullptr;
  const BOOL converted = ConvertSecurityDescriptorToStringSecurityDescriptorW(
      descriptor, SDDL_REVISION_1, kWanted, &text, nullptr);
  const DWORD convert_error = GetLastError();
  LocalFree(descriptor);
  if (!converted)
    return std::unexpected(
        windows_error("ConvertSecurityDescriptorToStringSecurityDescriptorW", convert_error));
  std::string sddl = utf8_text(text);
  LocalFree(text);
  return sddl;
}

// The name Windows gives the account or group with the SID `sid` ("BU" and other aliases too).
std::optional<std::string> account_name(std::string_view sid) {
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
  return utf8_text(shown);
}

}  // namespace

std::string exiftool_trust_warning(const fs::path& program) {
  const fs::path folder = program.parent_path();
  const std::string shown = path_text(folder);
  const auto sid = current_user_sid();
  if (!sid) return "Kestrune could not check who may change " + shown + ": " + sid.error() + ".";
  Untrusted found;
  std::string error;
  // The folder whole; of what is in it, only the entries of its own, as the rest comes from the
  // folder.
  const auto check = [&](const fs::path& path, bool explicit_only) {
    const auto sddl = security_text(path);
    if (sddl) find_untrusted(*sddl, *sid, explicit_only, found);
    if (!sddl && error.empty()) error = sddl.error();
  };
  check(folder, false);
  check(program, true);
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder / L"exiftool_files", ec), end; !ec && it != end;
       it.increment(ec))
    check(it->path(), true);
  if (!error.empty())
    return "Kestrune could not check who may change " + shown + ": " + error + ".";
  if (found.empty()) return {};
  return "Warning: " + who_may_change(found, shown, account_name) +
         ", so they could put a program of their own in ExifTool's place, which Kestrune runs as "
         "you. Run kestrune_install to see how an administrator makes it safe.";
}
