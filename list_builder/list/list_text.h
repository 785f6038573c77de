#pragma once

#include <string>
#include <string_view>

// A text as the list file holds it: on Windows in the ANSI code page, with '?' for each
// character that the code page cannot hold; elsewhere the bytes as they are.
struct ListText {
  std::string bytes;
  bool whole = true;  // false when a character had to be replaced
};

ListText list_text(std::string_view utf8);
