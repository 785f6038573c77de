/*
 * Tests one bit of the tag, with 0 answered apart.
 */
#include "folder_link.h"

bool reparse_tag_is_link(std::uint32_t tag) {
  constexpr std::uint32_t kNameSurrogate = 0x20000000;
  return tag == 0 || (tag & kNameSurrogate) != 0;
}
