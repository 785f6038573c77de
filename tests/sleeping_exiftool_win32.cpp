// A stand-in for exiftool.exe in the wine tests: it answers the check that ExifTool runs, and
// on a clip sleeps, as an ExifTool that hangs on a file, and says so on the console once another
// copy runs beside it. Where the test names a folder of starts, each copy first leaves a file of
// its own there as it starts, before it reads anything, and says on the console how many copies
// have started.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void write_to(HANDLE handle, std::string_view text) {
  DWORD written = 0;
  WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// The copies that have left their files in `marks`.
int copies(const std::string& marks) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((marks + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return count;
}

// Leaves a file named by this copy's process in `folder`.
void mark_in(const std::string& folder) {
  const std::string mark = folder + "\\" + std::to_string(GetCurrentProcessId());
  CloseHandle(CreateFileA(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
}

// Writes to the run's console, which shows it whatever the run's pipes are.
void say_on_console(std::string_view text) {
  HANDLE console = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  write_to(console, text);
  CloseHandle(console);
}

}  // namespace

int main() {
  if (const char* starts = getenv("KESTRUNE_TEST_STAND_IN_STARTS")) {
    mark_in(starts);
    say_on_console("stand-in started " + std::to_string(copies(starts)) + "\r\n");
  }
  std::string input;
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), chunk, sizeof chunk, &read, nullptr) && read > 0)
    input.append(chunk, read);
  if (input.starts_with("-ver")) {
    write_to(GetStdHandle(STD_OUTPUT_HANDLE), "99.99\r\n{kestrune: done}\r\n");
    return 0;
  }
  // A file of each copy's own in the folder that the test names, and the words on the console
  // that the run shows once a second copy runs beside this one (or after a minute).
  const std::string marks = getenv("KESTRUNE_TEST_STAND_IN_MARKS");
  mark_in(marks);
  for (int i = 0; i < 600 && copies(marks) < 2; ++i) Sleep(100);
  say_on_console("stand-in sleeping\r\n");
  Sleep(600000);
  return 0;
}
