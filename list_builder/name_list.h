#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The most names a line about several files gives in full; past them it gives the first few, so
// that a line about any number of files needs only the first kNamesInFull of their names.
inline constexpr std::size_t kNamesInFull = 5;

// `count` names as one line gives them: all of up to 5 ("a", "b" and "c"), else the first 3 and
// how many more there are ("a", "b", "c" and 297 more). `first` holds the first of them as they
// are shown, not empty: all of them, or at least kNamesInFull.
std::string name_list(const std::vector<std::string>& first, std::size_t count);
