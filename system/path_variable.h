#pragma once

#include <string>
#include <string_view>
#include <vector>

// The folders of a Windows PATH value that a program may be looked for in, in order. Entries
// are split at ';' outside quotes, and the quotes are removed, so that "C:\a;b" is one folder.
// Only absolute folders count (a drive and a backslash, or a \\server\share): a relative entry
// such as "." would name the working folder, which is the user's and must never supply a
// program by chance.
std::vector<std::wstring> path_folders(std::wstring_view path);
