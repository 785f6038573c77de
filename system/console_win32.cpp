#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <utility>

#include "console.h"
#include "control_characters.h"
#include "display_width.h"
#include "windows_text.h"

namespace {

bool is_console(HANDLE handle) {
  DWORD mode;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Writes UTF-8 text: to a console as wide characters, which it shows whatever its code page; to a
// file or a pipe as UTF-8 bytes with CR LF line ends, as Windows programs write text.
void write_text(std::string_view text) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (is_console(out)) {
    const std::wstring wide = wide_text(text);
    DWORD written;
    WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  std::string_view rest = bytes;
  DWORD written = 0;
  while (!rest.empty() &&
         WriteFile(out, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) &&
         written > 0) {
    rest.remove_prefix(written);
  }
}

// What the console gave after the last line end read, such as pasted lines.
std::wstring console_pending;

// A line typed at the console, as wide characters: names with accents or CJK characters arrive
// whole, where the console's byte input would give its OEM code page and '?'.
std::optional<std::string> read_console_line(HANDLE in) {
  std::wstring& pending = console_pending;
  std::size_t end;
  while ((end = pending.find(L'\n')) == std::wstring::npos) {
    wchar_t chunk[512];
    DWORD read = 0;
    if (!ReadConsoleW(in, chunk, 512, &read, nullptr) || read == 0) return std::nullopt;
    pending.append(chunk, read);
  }
  std::wstring line = pending.substr(0, end);
  pending.erase(0, end + 1);
  if (!line.empty() && line.back() == L'\r') line.pop_back();
  // Ctrl-Z typed at the start of a line ends the input, as it does for every console program.
  if (!line.empty() && line.front() == L'\x1a') return std::nullopt;
  return utf8_text(line);
}

// A line from a pipe or a file: UTF-8, or else the ANSI code page, in which Windows programs
// and editors of old write text.
std::optional<std::string> read_byte_line(HANDLE in) {
  static std::string pending;
  static bool at_start = true;
  std::size_t end;
  bool ended = false;
  while ((end = pending.find('\n')) == std::string::npos) {
    char chunk[4096];
    DWORD read = 0;
    if (!ReadFile(in, chunk, sizeof chunk, &read, nullptr) || read == 0) {
      ended = true;
      break;
    }
    pending.append(chunk, read);
  }
  if (ended && pending.empty()) return std::nullopt;
  if (ended) end = pending.size();
  std::string line = pending.substr(0, end);
  pending.erase(0, std::min(end + 1, pending.size()));
  // Notepad starts a UTF-8 file with a byte order mark.
  if (std::exchange(at_start, false) && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, line.data(),
                                          static_cast<int>(line.size()), nullptr, 0) > 0) {
    return line;
  }
  const int size = static_cast<int>(line.size());
  std::wstring wide(MultiByteToWideChar(CP_ACP, 0, line.data(), size, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, line.data(), size, wide.data(), static_cast<int>(wide.size()));
  return utf8_text(wide);
}

}  // namespace

void console_print(std::string_view line) {
  write_text(controls_as_question_marks(line) + "\n");
}

std::optional<std::string> console_read(std::string_view prompt) {
  write_text(prompt);
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  return is_console(in) ? read_console_line(in) : read_byte_line(in);
}

void console_pause() {
  Sleep(1000);
}

bool console_interactive() {
  return is_console(GetStdHandle(STD_INPUT_HANDLE)) && is_console(GetStdHandle(STD_OUTPUT_HANDLE));
}

void console_progress(std::string_view line) {
  // The console's own calls, which every Windows console has, rather than escape sequences,
  // which older ones print as they are: blank the cursor's row and write from its start.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(out, &info)) return;
  const COORD start{0, info.dwCursorPosition.Y};
  DWORD written;
  FillConsoleOutputCharacterW(out, L' ', static_cast<DWORD>(std::max<SHORT>(info.dwSize.X, 1)),
                              start, &written);
  SetConsoleCursorPosition(out, start);
  // The line fits the window, which may be narrower than the buffer and would hide its end; a
  // line as wide as the buffer would wrap onto the next row, which is not rewritten.
  const SHORT window = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
  const DWORD width = static_cast<DWORD>(std::max<SHORT>(std::min(window, info.dwSize.X), 1));
  const std::wstring wide = wide_text(fit_columns(controls_as_question_marks(line), width - 1));
  WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

namespace {

// Set once a line beyond the dialogue has been printed.
bool noticed = false;

}  // namespace

void console_notice(std::string_view line) {
  noticed = true;
  console_print(line);
}

void console_hold_if_noticed() {
  if (noticed) console_hold_on_error();
}

void console_hold_on_error() {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (!is_console(in) || !is_console(GetStdHandle(STD_OUTPUT_HANDLE))) return;
  // The console lists every process attached to it: a cmd or PowerShell window that started
  // the program holds itself too, and stays open.
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) != 1) return;
  // Lines typed ahead must not close the window before the message is read.
  console_pending.clear();
  FlushConsoleInputBuffer(in);
  write_text("Press Enter to close.");
  read_console_line(in);
}

void console_title(std::string_view title) {
  SetConsoleTitleW(wide_text(title).c_str());
}
