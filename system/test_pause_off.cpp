// The seams of the shipped programs: none of them reads anything, whatever the environment holds.
#include "test_pause.h"

void test_only_pause(TestOnlyName) {}

bool test_only_failure(TestOnlyName) {
  return false;
}

std::optional<long long> test_only_number(TestOnlyName) {
  return std::nullopt;
}
