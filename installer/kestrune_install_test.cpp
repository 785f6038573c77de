// Runs the built POSIX kestrune_install end to end.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// What one run left behind: everything written to standard output, and the exit code. The status
// stays -1 when the program could not be started or was ended by a signal, which none of the cases
// expects.
struct ProgramRun {
  std::string output;
  int status = -1;
};

// Starts the program with only PATH in its environment and its input left open, so that a program
// that waited for a line would never end.
ProgramRun run_installer(const std::string& path) {
  // In each pair, index 0 is the end to read from and index 1 the end to write to: the child gets
  // input[0] and output[1], the test keeps the other two.
  int input[2];
  int output[2];
  EXPECT_EQ(::pipe(input), 0);
  EXPECT_EQ(::pipe(output), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  // The actions run in the order they were added, so the child closes the pipes' own descriptors
  // only after they were duplicated onto its standard input and output.
  for (int fd : {input[0], input[1], output[0], output[1]}) {
    posix_spawn_file_actions_addclose(&actions, fd);
  }
  std::string program = KESTRUNE_INSTALL_PROGRAM;
  std::string variable = "PATH=" + path;
  char* argv[] = {program.data(), nullptr};
  char* envp[] = {variable.data(), nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  ::close(output[1]);

  ProgramRun run;
  if (spawned == 0) {
    char buffer[4096];
    // The read gives 0 once no write end is open, which is why the test's own output[1] had to be
    // closed first. Reading comes before waiting, as a child that filled the pipe would otherwise
    // block and never end.
    for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
      run.output.append(buffer, n);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ::close(input[1]);
  ::close(output[0]);
  return run;
}

const std::string kOpening = "To set up Kestrune, I'm looking for ExifTool on your PATH...\n";
const std::string kInstallIt =
    "ExifTool is not on your PATH: install it with your system's package manager, for example "
    "\"sudo apt install libimage-exiftool-perl\" or \"brew install exiftool\", then run this setup "
    "again.\n";

// What the setup says of the ExifTool it found in the folder `folder` of the cases.
std::string ready(const std::string& folder) {
  // `folder` is still a marker such as "{bin}" here; the test puts the real path in its place.
  return "ExifTool 13.59 is at " + folder +
         "/exiftool, on your PATH, which is where Kestrune runs it from.\nKestrune is ready!\n";
}

struct PathCase {
  const char* name;
  std::string path;  // "{bin}" has an exiftool that gives its version, "{plain}" a
                     // non-executable one, "{mute}" one that gives none, "{dir}" a folder
                     // named exiftool, "{empty}" nothing
  std::string output;
  int status;
};

const PathCase kPathCases[] = {
    {"exiftool on PATH", "{bin}", kOpening + ready("{bin}"), 0},
    {"exiftool in a later PATH folder", "{empty}:{plain}:{bin}", kOpening + ready("{bin}"), 0},
    {"the first one found is run", "{mute}:{bin}",
     kOpening + "ExifTool does not run from {mute}/exiftool (it ended without giving its "
                "version): install it again with your system's package manager, for example "
                "\"sudo apt install --reinstall libimage-exiftool-perl\", then run this setup "
                "again.\n",
     1},
    {"no exiftool on PATH", "{empty}", kOpening + kInstallIt, 1},
    {"empty PATH", "", kOpening + kInstallIt, 1},
    {"exiftool not executable", "{plain}", kOpening + kInstallIt, 1},
    {"folder named exiftool", "{dir}", kOpening + kInstallIt, 1},
};

TEST(KestruneInstallTest, ChecksPathAndEndsWithoutWaiting) {
  // The process id keeps test runs at the same time out of each other's folders, and what an
  // earlier run with the same id left is removed.
  const fs::path root =
      fs::temp_directory_path() / ("kestrune_install_e2e_" + std::to_string(::getpid()));
  fs::remove_all(root);
  for (const char* folder : {"bin", "plain", "mute", "dir/exiftool", "empty"}) {
    fs::create_directories(root / folder);
  }
  // The temporary stream closes at the end of the statement, so the script is complete before it
  // is run. It needs nothing from PATH, which will hold just the folders of the case: /bin/sh is
  // absolute and echo is built into it.
  std::ofstream(root / "bin" / "exiftool") << "#!/bin/sh\necho 13.59\n";
  fs::permissions(root / "bin" / "exiftool", fs::perms(0755));
  std::ofstream(root / "mute" / "exiftool") << "#!/bin/sh\n";
  fs::permissions(root / "mute" / "exiftool", fs::perms(0755));
  std::ofstream(root / "plain" / "exiftool") << "#!/bin/sh\n";
  fs::permissions(root / "plain" / "exiftool", fs::perms(0644));

  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(c.name);
    std::string path = c.path;
    std::string output = c.output;
    for (const char* folder : {"bin", "plain", "mute", "dir", "empty"}) {
      const std::string marker = std::string("{") + folder + "}";
      // Replaces every marker in both texts, so "{mute}:{bin}" becomes the two real folders joined
      // by a colon. Each search starts again from the front and ends when no marker is left.
      for (std::string* text : {&path, &output})
        for (size_t at; (at = text->find(marker)) != std::string::npos;)
          text->replace(at, marker.size(), (root / folder).string());
    }
    const ProgramRun run = run_installer(path);
    EXPECT_EQ(run.output, output);
    EXPECT_EQ(run.status, c.status);
  }
  fs::remove_all(root);
}

}  // namespace
