#pragma once

#include <string_view>

// True when the name `a` comes before `b` in a folder's listing, the order in which Windows
// lists names on NTFS: each name upper-cased and compared by its UTF-16 code units. Names equal
// but for case (two of them can stand side by side on other file systems) go in byte order.
bool name_before(std::string_view a, std::string_view b);
