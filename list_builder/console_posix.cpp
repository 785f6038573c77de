#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "console.h"

void console_print(std::string_view line) {
  std::cout << console_safe(line) << '\n' << std::flush;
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

bool console_interactive() {
  return isatty(0) && isatty(1);
}

void console_progress(std::string_view line) {
  // Back to the start of the line and clear it, then the new text without a line end.
  std::cout << "\r\x1b[2K" << console_safe(line) << std::flush;
}

void console_title(std::string_view) {
  // A terminal's title belongs to the shell that runs in it, which sets it again at its prompt.
}
