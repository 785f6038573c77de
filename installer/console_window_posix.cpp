#include "console_window.h"

bool console_of_its_own() {
  // A terminal stays open after the setup ends.
  return false;
}
