#include "name_list.h"

namespace {

// The names given where there are too many to give them all; the others are counted.
constexpr std::size_t kNamedFirst = 3;

}  // namespace

std::string name_list(const std::vector<std::string>& first, std::size_t count) {
  const std::size_t named = count > kNamesInFull ? kNamedFirst : count;
  std::string line;
  for (std::size_t i = 0; i < named; ++i)
    line += (i == 0 ? "" : i + 1 == named && named == count ? " and " : ", ") + first[i];
  if (named < count) line += " and " + std::to_string(count - named) + " more";
  return line;
}
