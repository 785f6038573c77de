#pragma once

#include <string_view>

#include "list_text.h"

// A clip's or sequence's name as the list holds it: every control character, which would break
// the list's lines, and every character the list cannot hold, become '?'.
ListText list_name_text(std::string_view name);
