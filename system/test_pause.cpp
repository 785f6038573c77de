// The seams of the test builds: each reads the environment variable that its name gives.
#include "test_pause.h"

#include <stdlib.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <thread>

#ifdef _WIN32
#define KESTRUNE_ENVIRONMENT _environ
#else
extern char** environ;
#define KESTRUNE_ENVIRONMENT environ
#endif

namespace {

// The value of the variable whose name has the seam's fingerprint. The call site keeps only the
// fingerprint, so the names are looked for among those that are set.
std::optional<std::string_view> value_of(TestOnlyName variable) {
  for (char** entry = KESTRUNE_ENVIRONMENT; entry && *entry; ++entry) {
    std::string_view text = *entry;
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view name = text.substr(0, equals);
    if (name.starts_with("KESTRUNE_TEST_ONLY_") &&
        test_only_fingerprint(name) == variable.fingerprint())
      return text.substr(equals + 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<long long> test_only_number(TestOnlyName variable) {
  std::optional<std::string_view> text = value_of(variable);
  if (!text) return std::nullopt;
  long long number = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return number;
}

void test_only_pause(TestOnlyName variable) {
  if (std::optional<long long> milliseconds = test_only_number(variable))
    std::this_thread::sleep_for(std::chrono::milliseconds(*milliseconds));
}

bool test_only_failure(TestOnlyName variable) {
  // Counted across the threads that read clips side by side.
  static std::atomic<long long> calls = 0;
  std::optional<long long> failing = test_only_number(variable);
  return failing && ++calls == *failing;
}
