#include "test_pause.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

void test_only_pause(const char* variable) {
  if (const char* milliseconds = std::getenv(variable))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(milliseconds)));
}

bool test_only_failure(const char* variable) {
  // Counted across the threads that read clips side by side.
  static std::atomic<long> calls = 0;
  const char* failing = std::getenv(variable);
  return failing != nullptr && ++calls == std::atol(failing);
}

void test_only_hold(const char* variable) {
  static std::atomic<long> calls = 0;
  const char* held = std::getenv(variable);
  if (held != nullptr && ++calls == std::atol(held))
    std::this_thread::sleep_for(std::chrono::minutes(5));
}
