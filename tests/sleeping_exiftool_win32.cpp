// A stand-in for exiftool.exe in the wine tests: it answers the check that ExifTool runs, and
// on a clip says on the console that it sleeps and sleeps, as an ExifTool that hangs on a file.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <string_view>

namespace {

void write_to(HANDLE handle, std::string_view text) {
  DWORD written = 0;
  WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

int main() {
  std::string input;
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), chunk, sizeof chunk, &read, nullptr) && read > 0)
    input.append(chunk, read);
  if (input.starts_with("-ver")) {
    write_to(GetStdHandle(STD_OUTPUT_HANDLE), "99.99\r\n{kestrune: done}\r\n");
    return 0;
  }
  // The console that the run shows, where the test waits for the words.
  HANDLE console = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  if (console != INVALID_HANDLE_VALUE) write_to(console, "stand-in sleeping\r\n");
  Sleep(600000);
  return 0;
}
