#include "name_list.h"

namespace {

// The names given where there are too many to give them all; the others are counted.
constexpr std::size_t kNamedFirst = 3;

}  // namespace

std::string name_list(const std::vector<std::string>& names) {
  const std::size_t named = names.size() > kNamesInFull ? kNamedFirst : names.size();
  std::string line;
  for (std::size_t i = 0; i < named; ++i)
    line += (i == 0 ? "" : i + 1 == named && named == names.size() ? " and " : ", ") + names[i];
  if (named < names.size()) line += " and " + std::to_string(names.size() - named) + " more";
  return line;
}
