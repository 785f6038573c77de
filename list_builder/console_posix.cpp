#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "console.h"

void console_print(std::string_view line) {
  std::cout << line << '\n' << std::flush;
}

std::optional<std::string> console_read(std::string_view prompt) {
  std::cout << prompt << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) return std::nullopt;
  // Answers piped from a Windows text file end in CR LF.
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return answer;
}

void console_pause() {
  std::this_thread::sleep_for(std::chrono::seconds(1));
}
