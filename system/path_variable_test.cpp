/*
 * Runs a table of PATH values through path_folders and compares whole lists, so the order and
 * number of folders count as well as their text.
 */
#include "path_variable.h"

#include <gtest/gtest.h>

namespace {

struct Search {
  // Printed when a case fails, to tell which row it was.
  const char* what;
  std::wstring path;
  std::vector<std::wstring> folders;
};

TEST(PathFolders, KeepsAbsoluteFoldersAndQuotedEntriesWhole) {
  // With the quote left open, the ';' in `"C:\a;C:\b` is plain text and the whole passes as one
  // drive path; `".;C:"` is likewise one entry, but starts with a dot and is dropped.
  const Search cases[] = {
      {"plain", L"C:\\Windows\\system32;C:\\Tools", {L"C:\\Windows\\system32", L"C:\\Tools"}},
      {"empty", L"", {}},
      {"empty entries", L";;C:\\Tools;", {L"C:\\Tools"}},
      {"the working folder", L".;C:\\Tools", {L"C:\\Tools"}},
      {"relative folders", L"bin;..\\tools;.\\x;C:\\Tools", {L"C:\\Tools"}},
      {"a drive without a backslash is relative", L"C:;C:tools;D:\\", {L"D:\\"}},
      {"a folder of the current drive", L"\\Tools;C:/Tools", {L"C:/Tools"}},
      {"a network share", L"\\\\server\\share\\bin", {L"\\\\server\\share\\bin"}},
      {"a quoted folder", L"\"C:\\Program Files\\ExifTool\"", {L"C:\\Program Files\\ExifTool"}},
      {"a quoted ';'", L"\"C:\\a;b\";C:\\c", {L"C:\\a;b", L"C:\\c"}},
      {"quotes around part of a folder", L"C:\\\"a;b\"\\bin", {L"C:\\a;b\\bin"}},
      {"a quoted relative folder", L"\".;C:\"", {}},
      {"an unclosed quote runs to the end", L"\"C:\\a;C:\\b", {L"C:\\a;C:\\b"}},
  };
  for (const Search& c : cases) {
    EXPECT_EQ(path_folders(c.path), c.folders) << c.what;
  }
}

}  // namespace
