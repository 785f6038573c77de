// The folder answer: any answer gives a folder or none, and an answer that already names a
// folder is taken as it is. The answers are read in a folder of folders with the names that
// dropped paths are made of: spaces, quotes, backslashes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "answers.h"
#include "fuzz_check.h"
#include "path_text.h"

namespace fs = std::filesystem;

namespace {

bool is_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Makes the folders and works inside them for the rest of the run.
void enter_folders() {
  fs::path root = fs::temp_directory_path() / ("kestrune_fuzz_folders_" + std::to_string(getpid()));
  for (const char* name : {"clips", "my clips", "\"quoted\"", "'single'", "back\\slash", " lead",
                           "trail ", "it's", "-dash", "clips/day 1"})
    fs::create_directories(root / name);
  fs::current_path(root);
  static fs::path made = root;
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(made, ignored);
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_folders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  bool shell_quoting = data[0] & 1;
  std::string answer(reinterpret_cast<const char*>(data + 1), size - 1);
  auto folder = folder_from_answer(answer, shell_quoting);
  if (folder) {
    fuzz_check(is_folder(*folder), "an answer gives a folder or none");
    fuzz_check(path_text(*folder).find('\0') == std::string::npos,
               "the folder's name is the whole of its text");
  }
  bool names_a_folder = !answer.empty() && answer.find('\0') == std::string::npos &&
                        is_folder(path_from_text(answer));
  if (names_a_folder)
    fuzz_check(folder && *folder == path_from_text(answer),
               "an answer that names a folder is taken as it is");
  return 0;
}
