/*
 * Splits a spanned file's name into clip and number, and writes a sibling's name from it.
 * span_file_name checks nothing, so `like` must be a name span_place accepts.
 */
#include "red_span.h"

#include "ascii_case.h"

namespace {

// "_NNN.R3D": the digits and the extension after a clip's name.
constexpr std::size_t kTail = 8;

}  // namespace

std::optional<SpanPlace> span_place(std::string_view name) {
  // "_001.R3D" alone is refused, as no clip name would be left.
  if (name.size() <= kTail) return std::nullopt;
  const std::string_view tail = name.substr(name.size() - kTail);
  if (tail[0] != '_' || ascii_lower(std::string(tail.substr(4))) != ".r3d") return std::nullopt;
  int number = 0;
  for (char c : tail.substr(1, 3)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number == 0) return std::nullopt;
  return SpanPlace{std::string(name.substr(0, name.size() - kTail)), number};
}

std::string span_file_name(std::string_view like, int number) {
  std::string name(like);
  const std::size_t at = name.size() - kTail + 1;
  // Fills from the last digit: 12 gives "012".
  for (int i = 2; i >= 0; --i, number /= 10) name[at + i] = static_cast<char>('0' + number % 10);
  return name;
}
