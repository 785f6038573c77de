#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "console.h"
#include "control_characters.h"
#include "display_width.h"

void console_print(std::string_view line) {
  std::cout << controls_as_question_marks(line) << '\n' << std::flush;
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
  // A line as wide as the terminal would wrap onto the next row, which is not rewritten.
  winsize size{};
  std::string shown = controls_as_question_marks(line);
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
    shown = fit_columns(shown, size.ws_col - 1);
  // Back to the start of the line and clear it, then the new text without a line end.
  std::cout << "\r\x1b[2K" << shown << std::flush;
}

void console_notice(std::string_view line) {
  console_print(line);
}

void console_hold_if_noticed() {
  // A terminal stays open when the program ends.
}

void console_hold_on_error() {
  // A terminal stays open when the program ends.
}

void console_title(std::string_view) {
  // A terminal's title belongs to the shell that runs in it, which sets it again at its prompt.
}
