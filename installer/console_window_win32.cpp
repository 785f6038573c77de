#include "console_window.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

bool console_of_its_own() {
  DWORD mode;
  if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) ||
      !GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode))
    return false;
  // The console lists every process attached to it: a cmd or PowerShell window that started the
  // setup holds itself too, and stays open.
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}
