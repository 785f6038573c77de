#include "full_path.h"

#include <gtest/gtest.h>

namespace {

// The current folder of drive D, as Windows keeps it; other drives have none.
std::optional<std::wstring> drive_folders(wchar_t drive) {
  if (drive == L'D' || drive == L'd') return L"D:\\Footage\\Day 2";
  return std::nullopt;
}

struct Case {
  const wchar_t* path;
  const wchar_t* current;
  const wchar_t* full;  // nullptr: none
};

TEST(FullPath, KeepsEveryNameAsTyped) {
  const Case cases[] = {
      // What Windows' own call changes: the end of a name, and device names.
      {L"C:\\Shoot\\Roll.", L"C:\\", L"\\\\?\\C:\\Shoot\\Roll."},
      {L"C:\\Shoot\\Roll3 ", L"C:\\", L"\\\\?\\C:\\Shoot\\Roll3 "},
      {L"C:\\Shoot\\CON", L"C:\\", L"\\\\?\\C:\\Shoot\\CON"},
      {L"aux", L"C:\\Shoot", L"\\\\?\\C:\\Shoot\\aux"},
      {L"Roll. \\", L"C:\\Shoot", L"\\\\?\\C:\\Shoot\\Roll. "},
      // "." and ".." only as whole names.
      {L"C:\\Shoot\\.\\A\\..\\B", L"C:\\", L"\\\\?\\C:\\Shoot\\B"},
      {L"..\\Roll.\\...", L"C:\\Shoot\\Day 1", L"\\\\?\\C:\\Shoot\\Roll.\\..."},
      {L"C:\\..\\..\\Shoot", L"C:\\", L"\\\\?\\C:\\Shoot"},
      {L"C:/Shoot//Day 1/", L"C:\\", L"\\\\?\\C:\\Shoot\\Day 1"},
      {L"C:\\", L"D:\\", L"\\\\?\\C:\\"},
      // Relative to the current folder, its drive or its share.
      {L"Day 1", L"C:\\Shoot", L"\\\\?\\C:\\Shoot\\Day 1"},
      {L".", L"C:\\Shoot", L"\\\\?\\C:\\Shoot"},
      {L"\\Archive", L"C:\\Shoot", L"\\\\?\\C:\\Archive"},
      {L"\\Archive", L"\\\\nas\\media\\Shoot", L"\\\\?\\UNC\\nas\\media\\Archive"},
      {L"..\\..\\..", L"\\\\nas\\media\\Shoot", L"\\\\?\\UNC\\nas\\media\\"},
      {L"Day 1", L"\\\\?\\C:\\Shoot", L"\\\\?\\C:\\Shoot\\Day 1"},
      {L"Day 1", L"\\\\?\\UNC\\nas\\media", L"\\\\?\\UNC\\nas\\media\\Day 1"},
      {L"d:Roll.", L"C:\\Shoot", L"\\\\?\\D:\\Footage\\Day 2\\Roll."},
      {L"C:Roll.", L"C:\\Shoot", L"\\\\?\\C:\\Shoot\\Roll."},
      {L"E:Roll", L"C:\\Shoot", L"\\\\?\\E:\\Roll"},
      // Full already.
      {L"\\\\nas\\media\\Roll.", L"C:\\", L"\\\\?\\UNC\\nas\\media\\Roll."},
      {L"\\\\?\\C:\\Shoot\\Roll.", L"D:\\", L"\\\\?\\C:\\Shoot\\Roll."},
      {L"\\\\.\\C:\\Shoot\\CON", L"D:\\", L"\\\\?\\C:\\Shoot\\CON"},
      {L"//./C:/Shoot/..", L"D:\\", L"\\\\?\\C:\\"},
      // Nothing to make full.
      {L"", L"C:\\", nullptr},
      {L"\\\\nas", L"C:\\", nullptr},
      {L"\\\\nas\\..\\media", L"C:\\", nullptr},
      {L"Day 1", L"", nullptr},
  };
  for (const Case& c : cases) {
    const auto full = full_path(c.path, c.current, drive_folders);
    if (c.full == nullptr) {
      EXPECT_FALSE(full.has_value()) << testing::PrintToString(std::wstring(c.path));
    } else {
      EXPECT_EQ(full, std::optional<std::wstring>(c.full))
          << testing::PrintToString(std::wstring(c.path));
    }
  }
}

}  // namespace
