// The session's user-dirs.dirs: any text names a Desktop or none, a Desktop is an absolute path
// whose text is whole, and a line that names the Desktop last wins over anything before it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "path_text.h"
#include "user_dirs.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  const fs::path home = "/home/user";
  auto desktop = desktop_from_user_dirs(text, home);
  if (desktop) {
    fuzz_check(desktop->is_absolute(), "a Desktop is an absolute path");
    fuzz_check(path_text(*desktop).find('\0') == std::string::npos,
               "a Desktop's name is the whole of its text");
  }
  auto last = desktop_from_user_dirs(text + "\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", home);
  fuzz_check(last && *last == home / "Desktop", "the last line that names the Desktop wins");
  return 0;
}
