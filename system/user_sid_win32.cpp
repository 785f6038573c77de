/*
 * Asks Windows for the user in the process's own token and turns that SID into text; each failed
 * call ends the function with its name and reason.
 */
#include "user_sid.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// clang-format off: the security headers need windows.h first.
#include <sddl.h>
// clang-format on

#include <vector>

#include "windows_text.h"

std::expected<std::string, std::string> current_user_sid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return std::unexpected(windows_failure("OpenProcessToken", GetLastError()));
  DWORD size = 0;
  // This call has no buffer and is meant to fail: it only sets `size`.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> user(size);
  const BOOL got = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
  // Saved before CloseHandle, which may overwrite it.
  const DWORD error = GetLastError();
  CloseHandle(token);
  if (!got) return std::unexpected(windows_failure("GetTokenInformation", error));
  wchar_t* text = nullptr;
  // The SID lies inside `user`, which must outlive this call.
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text))
    return std::unexpected(windows_failure("ConvertSidToStringSidW", GetLastError()));
  std::string sid = utf8_text(text);
  LocalFree(text);
  return sid;
}
