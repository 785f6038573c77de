#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The seams through which a test meets a run at a chosen step, slows it or makes one step fail.
// Each is named by an environment variable KESTRUNE_TEST_ONLY_..., but only the test builds of
// the programs read it (test_pause.cpp, linked into them and into the unit tests); the shipped
// programs link test_pause_off.cpp, which does nothing. A call site holds only the name's
// fingerprint, made as it is compiled, so that no shipped program holds the names.

// The fingerprint of a seam's name (FNV-1a); the name itself is never kept.
constexpr std::uint64_t test_only_fingerprint(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
  return hash;
}

// A seam's name, written where the seam is, as "KESTRUNE_TEST_ONLY_...": any other name does
// not build.
class TestOnlyName {
 public:
  template <std::size_t N>
  consteval TestOnlyName(const char (&name)[N]) : fingerprint_(test_only_fingerprint(name)) {
    if (!std::string_view(name).starts_with("KESTRUNE_TEST_ONLY_"))
      throw "a test seam's name begins with KESTRUNE_TEST_ONLY_";
  }
  std::uint64_t fingerprint() const { return fingerprint_; }

 private:
  std::uint64_t fingerprint_;
};

// Holds the run for as many milliseconds as the variable gives; nothing when it is not set.
void test_only_pause(TestOnlyName variable);

// True at the one call, counted from 1, that the variable gives, so that a test can make one step
// fail as the system rarely makes it fail; false at every other call and when it is not set.
bool test_only_failure(TestOnlyName variable);

// The whole number that the variable gives (a shorter time limit, a chosen process number), or
// nothing when it is not set or holds no number.
std::optional<long long> test_only_number(TestOnlyName variable);
