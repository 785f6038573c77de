#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include "desktop.h"
#include "windows_text.h"

std::expected<std::filesystem::path, std::string> desktop_folder() {
  // The shell knows where the Desktop really is: Windows 11 moves it into OneDrive on most
  // installs, and a list left in the profile's own Desktop folder would not be on the screen.
  // Without KF_FLAG_DONT_VERIFY the shell gives nothing for a folder that is not there, and the
  // profile's own Desktop would take its place unseen.
  wchar_t* shell_desktop = nullptr;
  const HRESULT result =
      SHGetKnownFolderPath(FOLDERID_Desktop, KF_FLAG_DONT_VERIFY, nullptr, &shell_desktop);
  if (SUCCEEDED(result)) {
    std::filesystem::path desktop(shell_desktop);
    CoTaskMemFree(shell_desktop);
    return desktop;
  }
  CoTaskMemFree(shell_desktop);
  const DWORD size = GetEnvironmentVariableW(L"USERPROFILE", nullptr, 0);
  std::wstring profile(size, L'\0');
  if (size > 1 && GetEnvironmentVariableW(L"USERPROFILE", profile.data(), size) == size - 1) {
    profile.pop_back();
    return std::filesystem::path(profile) / L"Desktop";
  }
  return std::unexpected(
      windows_error("SHGetKnownFolderPath", static_cast<unsigned long>(result)) +
      ", and USERPROFILE is not set. Set USERPROFILE to your home folder and run "
      "Kestrune again.");
}

std::string missing_desktop_remedy() {
  return "If OneDrive kept your Desktop, start OneDrive and let it bring the folder back; or, in "
         "File Explorer, right-click Desktop, choose Properties and, on the Location tab, Restore "
         "Default. Then run Kestrune again.";
}
