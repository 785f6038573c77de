#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The most names a line about several files gives in full; past them it gives the first few.
inline constexpr std::size_t kNamesInFull = 5;

// A few names as one line gives them: all of up to 5 ("a", "b" and "c"), else the first 3 and how
// many more there are ("a", "b", "c" and 297 more). `names` are as they are shown, not empty.
std::string name_list(const std::vector<std::string>& names);
