#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// clang-format off: the security headers need windows.h first.
#include <aclapi.h>
#include <sddl.h>
// clang-format on

#include <system_error>

#include "folder_trust.h"
#include "path_text.h"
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

// The system's words without their closing full stop, to stand in brackets.
std::string reason_of(std::string text) {
  while (text.ends_with('.') || text.ends_with(' ')) text.pop_back();
  return text;
}

// Checks every file and folder below `folder`, whose own permissions were checked, and names in
// `found.unchecked` each whose permissions cannot be read and each folder that cannot be listed:
// what the walk did not see may be open to anyone. Links to folders are not followed.
void check_below(const fs::path& folder, std::string_view user_sid, Untrusted& found) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  const auto unchecked = [&](const fs::path& path, const std::string& reason) {
    found.unchecked.push_back(path_text(path) + " (" + reason_of(reason) + ")");
  };
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const fs::path path = it->path();
    const auto sddl = security_text(path);
    if (sddl)
      find_untrusted(*sddl, user_sid, found);
    else if (!sddl.error().empty())
      unchecked(path, sddl.error());
    std::error_code type_error;
    if (it->is_directory(type_error) && !it->is_symlink(type_error) && !type_error)
      check_below(path, user_sid, found);
    else if (type_error)
      unchecked(path, type_error.message());
  }
  // A folder that went away meanwhile held nothing to run.
  if (ec && ec != std::errc::no_such_file_or_directory) unchecked(folder, ec.message());
}

}  // namespace

std::expected<Untrusted, std::string> untrusted_in(const fs::path& folder,
                                                   const fs::path& program) {
  const auto sid = current_user_sid();
  if (!sid) return std::unexpected(sid.error());
  Untrusted found;
  const auto own = security_text(folder);
  // No folder, nothing in it to run.
  if (!own && own.error().empty()) return found;
  if (!own) return std::unexpected(own.error());
  find_untrusted(*own, *sid, found);
  if (const auto sddl = security_text(program))
    find_untrusted(*sddl, *sid, found);
  else if (!sddl.error().empty())
    found.unchecked.push_back(path_text(program) + " (" + reason_of(sddl.error()) + ")");
  check_below(folder / L"exiftool_files", *sid, found);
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
