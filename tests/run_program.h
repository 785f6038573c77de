#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;     // the exit status, or -1 when the program was killed
  std::string output;  // standard output and standard error, as written
  std::string errors;  // standard error, when it is kept apart from the output
};

struct ProgramOptions {
  std::string input;  // the whole of standard input
  // Variables to set; a variable mapped to nothing is removed from the environment.
  std::map<std::string, std::optional<std::string>> environment;
  std::filesystem::path working_folder;  // empty: this process's own
  std::chrono::seconds timeout{60};      // then the program is killed
  // Standard error kept apart from the output (in ProgramRun::errors) instead of mixed in.
  bool errors_apart = false;
  // How many of the processors this process may use the program may use (0: all of them), for
  // a run whose course depends on how many clips it reads at once.
  unsigned processors = 0;
  // Run in the child just before the program starts, as the program's own process.
  std::function<void()> before_start;
  // Run here while the program runs, given its process id; the program is waited for after.
  std::function<void(int pid)> while_running;
  // In a terminal: its width in columns (0: the system's default), and a text of the output
  // that the input waits for, so that it is typed only once the program shows that text and
  // goes on to read.
  unsigned short columns = 0;
  std::string type_after;
  // In a terminal, after `input`: further texts, each typed once the program shows the text it
  // waits for, after what the step before waited for.
  struct Typing {
    std::string after;
    std::string text;
  };
  std::vector<Typing> then_type;
};

// Runs a program from an argument vector and waits for it.
ProgramRun run_program(const std::vector<std::string>& argv, const ProgramOptions& options);

// The same with a terminal for its input and output, as when a person runs it; the output is
// what the terminal shows, the typed input echoed and line ends as CR LF.
ProgramRun run_in_terminal(const std::vector<std::string>& argv, const ProgramOptions& options);
