#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest start of a UTF-8 text that a console shows in `columns` columns: East Asian wide
// and fullwidth characters take two, combining marks none, every other character one. A
// character is never split, and a byte that starts no valid UTF-8 sequence counts as one.
std::string fit_columns(std::string_view utf8, std::size_t columns);
