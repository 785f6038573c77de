#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Stops the fuzz target with a finding when a property does not hold; libFuzzer then keeps the
// input that caused it.
inline void fuzz_check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "Property does not hold: %s\n", property);
  std::abort();
}
