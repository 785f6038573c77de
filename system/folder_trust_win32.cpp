#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// clang-format off: the security headers need windows.h first.
#include <aclapi.h>
#include <sddl.h>
// clang-format on

#include <system_error>

#include "folder_trust.h"
#include "user_sid.h"
#include "windows_text.h"

namespace fs = std::filesystem;

namespace {

// The owner and the access control list of a file or folder, in SDDL text; an empty error when
// nothing is there.
std::expected<std::string, std::string> security_text(const fs::path& path) {
  constexpr SECURITY_INFORMATION kWanted = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD error = GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, kWanted, nullptr, nullptr,
                                            nullptr, nullptr, &descriptor);
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::unexpected("");
  if (error != ERROR_SUCCESS)
    return std::unexpected(windows_failure("GetNamedSecurityInfoW", error));
  wchar_t* text = nullptr;
  const BOOL converted = ConvertSecurityDescriptorToStringSecurityDescriptorW(
      descriptor, SDDL_REVISION_1, kWanted, &text, nullptr);
  const DWORD convert_error = GetLastError();
  LocalFree(descriptor);
  if (!converted)
    return std::unexpected(
        windows_failure("ConvertSecurityDescriptorToStringSecurityDescriptorW", convert_error));
  std::string sddl = utf8_text(text);
  LocalFree(text);
  return sddl;
}

}  // namespace

std::expected<Untrusted, std::string> untrusted_in(const fs::path& folder,
                                                   const fs::path& program) {
  const auto sid = current_user_sid();
  if (!sid) return std::unexpected(sid.error());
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
  if (!error.empty()) return std::unexpected(error);
  return found;
}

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
