#include "list_text.h"

// Names on POSIX are bytes, and the list keeps them as they are.
ListText list_text(std::string_view utf8) {
  return {std::string(utf8), true};
}
