/*
 * Runs fraction arithmetic through 128-bit integers. Both rescale forms multiply with times,
 * divide once with the asked rounding, and narrow to 64 bits last, so intermediate values may pass
 * 64 bits without loss. A step that does not fit ends the chain with an empty optional.
 */
#include "rational.h"

#include <limits>

namespace {

__extension__ typedef unsigned __int128 Magnitude;

constexpr Magnitude kWideMax = ~Magnitude{0} >> 1;

// Negates as unsigned, since -2^127 has no positive counterpart in a Wide.
Magnitude magnitude(Wide value) {
  return value < 0 ? Magnitude{0} - static_cast<Magnitude>(value) : static_cast<Magnitude>(value);
}

// a × b, or nothing where it does not fit a Wide.
std::optional<Wide> times(Wide a, Wide b) {
  const Magnitude x = magnitude(a), y = magnitude(b);
  // Tests the limit before multiplying, and skips x = 0 to avoid dividing by it. A product of
  // -2^127 is refused too, so divide never meets it over -1.
  if (x != 0 && y > kWideMax / x) return std::nullopt;
  const Wide product = static_cast<Wide>(x * y);
  return (a < 0) != (b < 0) ? -product : product;
}

std::optional<std::int64_t> narrowed(Wide value) {
  if (value < std::numeric_limits<std::int64_t>::min() ||
      value > std::numeric_limits<std::int64_t>::max())
    return std::nullopt;
  return static_cast<std::int64_t>(value);
}

}  // namespace

Wide divide(Wide numerator, Wide denominator, Rounding rounding) {
  // The quotient towards zero, then moved by one where the rounding asks for it.
  const Wide q = numerator / denominator, r = numerator % denominator;
  if (r == 0) return q;
  // The sign comes from the remainder, because q is already 0 for -1 / 2.
  const bool negative = (r < 0) != (denominator < 0);
  const Wide away = negative ? q - 1 : q + 1;
  switch (rounding) {
    case Rounding::down:
      return negative ? away : q;
    case Rounding::up:
      return negative ? q : away;
    case Rounding::nearest:
      break;
  }
  // Unsigned, as twice a remainder can pass 2^127. For -7 / 2, q is -3 and both sides are 2, so -3
  // stays.
  const Magnitude twice = 2 * magnitude(r), whole = magnitude(denominator);
  if (twice == whole) return negative ? q : away;  // a half goes up
  return twice > whole ? away : q;
}

std::optional<std::int64_t> rescale(Wide a, Wide b, Wide c, Rounding rounding) {
  if (c == 0) return std::nullopt;
  auto product = times(a, b);
  if (!product) return std::nullopt;
  return narrowed(divide(*product, c, rounding));
}

std::optional<std::int64_t> rescale(std::int64_t value, TrueRate from, TrueRate to,
                                    Rounding rounding) {
  // A zero from.den or to.num would otherwise give a count of 0 instead of nothing.
  if (from.num == 0 || from.den == 0 || to.num == 0 || to.den == 0) return std::nullopt;
  auto part = times(value, from.den);
  auto numerator = part ? times(*part, to.num) : std::nullopt;
  auto denominator = times(from.num, to.den);
  if (!numerator || !denominator) return std::nullopt;
  return narrowed(divide(*numerator, *denominator, rounding));
}

std::optional<std::int64_t> sum(std::int64_t a, std::int64_t b) {
  std::int64_t s;
  if (__builtin_add_overflow(a, b, &s)) return std::nullopt;
  return s;
}
