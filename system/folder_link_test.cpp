/*
 * Runs reparse_tag_is_link over a table of tags, those that count as links first. The expected
 * answers turn on bit 0x20000000, set in 0xA000000C and clear in 0x9000001A, and on the special
 * case 0.
 */
#include "folder_link.h"

#include <gtest/gtest.h>

namespace {

struct Tag {
  const char* what;
  std::uint32_t tag;
  bool link;
};

TEST(ReparseTagIsLink, LinksAreNotCloudPlaceholders) {
  const Tag cases[] = {
      {"junction or mount point", 0xA0000003, true},
      {"symbolic link", 0xA000000C, true},
      {"WSL symbolic link", 0xA000001D, true},
      {"no tag given", 0, true},
      {"cloud files placeholder", 0x9000001A, false},
      {"cloud files placeholder, another variant", 0x9000F01A, false},
      {"OneDrive", 0x80000021, false},
      {"deduplicated", 0x80000013, false},
  };
  for (const Tag& c : cases) EXPECT_EQ(reparse_tag_is_link(c.tag), c.link) << c.what;
}

}  // namespace
