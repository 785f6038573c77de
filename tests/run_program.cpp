/*
 * Runs a program as a child process and gathers its output and exit status, either over temporary
 * files or in a pseudo-terminal. Both ways build the argument and environment arrays before
 * forking, let the child set itself up and exec, and end in the same wait, which kills the child
 * at the deadline. With files, the whole input is ready beforehand and the output is read once the
 * child has ended; in a terminal, one loop alternates between reading output and typing the steps
 * whose awaited text has appeared.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// Drops every inherited entry whose name is in `changes`, then appends those with a value, so a
// changed variable does not stand twice: with A=1 inherited, A mapped to 2 leaves just A=2, and A
// mapped to nothing leaves no A.
std::vector<std::string> environment_with(
    const std::map<std::string, std::optional<std::string>>& changes) {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    if (!changes.contains(entry.substr(0, entry.find('=')))) entries.push_back(entry);
  }
  for (const auto& [name, value] : changes)
    if (value) entries.push_back(name + "=" + *value);
  return entries;
}

// argv and the environment as execve takes them.
struct ExecArguments {
  std::vector<std::string> args, env;
  // These point into the strings above, so `args` and `env` must not change once they are filled,
  // and a copy of the object would still point into the original's strings.
  std::vector<char*> arg_pointers, env_pointers;

  ExecArguments(const std::vector<std::string>& argv, const ProgramOptions& options)
      : args(argv), env(environment_with(options.environment)) {
    for (std::string& a : args) arg_pointers.push_back(a.data());
    arg_pointers.push_back(nullptr);
    for (std::string& e : env) env_pointers.push_back(e.data());
    env_pointers.push_back(nullptr);
  }
};

// Keeps the first `count` of the processors this process may use.
void keep_processors(unsigned count) {
  cpu_set_t allowed, kept;
  if (count == 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  CPU_ZERO(&kept);
  // Takes the lowest-numbered allowed processors: with 2, 3, 5 and 7 allowed and a count of 2, it
  // keeps 2 and 3. A count above what is allowed keeps them all.
  for (int cpu = 0; cpu < CPU_SETSIZE && static_cast<unsigned>(CPU_COUNT(&kept)) < count; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &kept);
  if (sched_setaffinity(0, sizeof kept, &kept) != 0) _exit(125);
}

// Leaves by _exit on failure, so that the stdio buffers copied from the parent are not flushed a
// second time. The folder changes first, so a relative program path is resolved from there.
[[noreturn]] void exec_child(ExecArguments& exec, const ProgramOptions& options) {
  if (!options.working_folder.empty() && chdir(options.working_folder.c_str()) != 0) _exit(126);
  keep_processors(options.processors);
  if (options.before_start) options.before_start();
  execve(exec.arg_pointers[0], exec.arg_pointers.data(), exec.env_pointers.data());
  _exit(127);
}

// Waits for the child until the deadline, then kills it; gives its exit status or -1.
int wait_for(pid_t pid, std::chrono::steady_clock::time_point deadline) {
  int wait_status = 0;
  for (;;) {
    if (waitpid(pid, &wait_status, WNOHANG) == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Blocks until the killed child is reaped, so no zombie stays; death by a signal then gives
      // -1.
      waitpid(pid, &wait_status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

}  // namespace

ProgramRun run_program(const std::vector<std::string>& argv, const ProgramOptions& options) {
  FILE* input = std::tmpfile();
  FILE* output = std::tmpfile();
  // Sharing one file also shares its write position, so the two streams interleave in the order
  // written.
  FILE* errors = options.errors_apart ? std::tmpfile() : output;
  if (input == nullptr || output == nullptr || errors == nullptr)
    throw std::runtime_error("tmpfile failed");
  std::fwrite(options.input.data(), 1, options.input.size(), input);
  // The child reads through the descriptor, not this buffer, and shares its position: the bytes
  // must be flushed and the position set back to the start before the fork.
  std::fflush(input);
  std::rewind(input);

  ExecArguments exec(argv, options);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fileno(input), 0);
    dup2(fileno(output), 1);
    dup2(fileno(errors), 2);
    exec_child(exec, options);
  }
  ProgramRun run;
  if (options.while_running) options.while_running(pid);
  // The timeout counts from here, after `while_running` has returned.
  run.status = wait_for(pid, std::chrono::steady_clock::now() + options.timeout);

  auto read_back = [](FILE* file, std::string& text) {
    std::rewind(file);
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
    std::fclose(file);
  };
  read_back(output, run.output);
  // Otherwise `errors` is `output` itself, which is already closed.
  if (options.errors_apart) read_back(errors, run.errors);
  std::fclose(input);
  return run;
}

ProgramRun run_in_terminal(const std::vector<std::string>& argv, const ProgramOptions& options) {
  ExecArguments exec(argv, options);
  int terminal = -1;
  winsize size{24, options.columns, 0, 0};
  pid_t pid = forkpty(&terminal, nullptr, nullptr, options.columns > 0 ? &size : nullptr);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) exec_child(exec, options);

  // The terminal keeps what is typed ahead until the program reads it.
  std::vector<ProgramOptions::Typing> steps{{options.type_after, options.input}};
  steps.insert(steps.end(), options.then_type.begin(), options.then_type.end());
  std::size_t typed = 0;       // the steps typed
  std::size_t seen_up_to = 0;  // where the text of the step typed last was shown
  auto type = [&] {
    const std::string& text = steps[typed].text;
    if (write(terminal, text.data(), text.size()) < 0)
      throw std::runtime_error("cannot type into the terminal");
    ++typed;
  };
  // With nothing to wait for, the input goes in at once, without the quiet second that the loop
  // asks for.
  if (options.type_after.empty()) type();
  ProgramRun run;
  auto deadline = std::chrono::steady_clock::now() + options.timeout;
  char chunk[4096];
  auto last_output = std::chrono::steady_clock::now();
  for (;;) {
    // Typed once the text is shown and the program has been quiet for a second, so that it
    // has gone on to read: a console may take what arrives before then otherwise.
    std::size_t shown =
        typed < steps.size() ? run.output.find(steps[typed].after, seen_up_to) : std::string::npos;
    if (shown != std::string::npos &&
        std::chrono::steady_clock::now() - last_output > std::chrono::seconds(1)) {
      // The next search starts past this match, so a prompt awaited twice must be shown twice.
      seen_up_to = shown + steps[typed].after.size();
      type();
    }
    pollfd ready{terminal, POLLIN, 0};
    // Waking every 100 ms lets the quiet second and the deadline be noticed while no output comes.
    if (poll(&ready, 1, 100) < 0 || std::chrono::steady_clock::now() > deadline) break;
    if (ready.revents == 0) continue;
    last_output = std::chrono::steady_clock::now();
    ssize_t n = read(terminal, chunk, sizeof chunk);
    if (n <= 0) break;  // the program has ended and closed the terminal
    run.output.append(chunk, static_cast<std::size_t>(n));
  }
  close(terminal);
  run.status = wait_for(pid, deadline);
  return run;
}
