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

std::string lock_down_command(const fs::path& folder, const Untrusted& found) {
  // The groups by SID (SYSTEM, Administrators, Users): their names are translated on Windows in
  // other languages. The folder is closed first, then its owners are set, then what is in it
  // loses its own entries and takes the folder's.
  const std::string quoted = "\"" + path_text(folder) + "\"";
  std::string removed;
  for (const std::string& sid : found.changers)
    if (sid != "S-1-5-32-545") removed += " *" + sid;
  return "icacls " + quoted +
         " /inheritance:r /grant:r *S-1-5-18:(OI)(CI)F *S-1-5-32-544:(OI)(CI)F "
         "*S-1-5-32-545:(OI)(CI)RX" +
         (removed.empty() ? "" : " /remove:g" + removed) + " && icacls " + quoted +
         " /setowner *S-1-5-32-544 /T /C /Q && icacls \"" + path_text(folder / L"*") +
         "\" /reset /T /C /Q";
}
