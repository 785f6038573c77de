#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"

// A wine prefix of the tests' own, under the build tree: root/prefix, with root/home as the
// home folder that a new prefix links the user's folders to, so that no test reaches the real
// home folder.
class WinePrefix {
 public:
  explicit WinePrefix(std::filesystem::path root) : root_(std::move(root)) {}
  // A prefix of its own for a user without root's rights, whose every program runs as that user
  // (through setpriv), as wine runs a prefix only for the user who owns it.
  WinePrefix(std::filesystem::path root, const std::string& user, const std::string& group)
      : root_(std::move(root)),
        as_user_{"/usr/bin/setpriv", "--reuid=" + user, "--regid=" + group, "--clear-groups"},
        owner_(user + ":" + group) {}

  // Makes the prefix anew, with a Desktop folder of its own rather than a link to the home.
  void create() const;
  // Ends the prefix's wine server and every program still running in it.
  void end() const;

  std::filesystem::path drive_c() const { return root_ / "prefix" / "drive_c"; }
  // The user's own Desktop folder in the prefix, C:\users\<login>\Desktop.
  std::filesystem::path desktop() const;

  // Runs a Windows program (its Linux path) with `args` under wine.
  ProgramRun run(const std::filesystem::path& program, const std::vector<std::string>& args,
                 ProgramOptions options) const;
  // Runs wine with `args` in a terminal of its own, where wine gives the program a console.
  ProgramRun run_in_terminal(const std::vector<std::string>& args, ProgramOptions options) const;
  // Runs one of wine's own programs, such as "reg" or "wineboot".
  ProgramRun run_builtin(const std::vector<std::string>& args) const;

 private:
  // The command line that runs wine, as the prefix's user where it has one.
  std::vector<std::string> wine_command(const std::string& wine) const;

  std::filesystem::path root_;
  std::vector<std::string> as_user_;  // empty: wine runs as this process's user
  std::string owner_;                 // user:group, where the prefix has a user of its own
};

// The path a Windows program sees for a Linux path: wine's drive Z: is the Linux root.
std::string windows_path(const std::filesystem::path& linux_path);

// Text as a Windows program writes it to a file or a pipe: every line end CR LF.
std::string with_crlf(std::string_view text);

// The Perl runtime DLL in an ExifTool package's exiftool_files, relative to the package's folder.
std::filesystem::path perl_runtime(const std::filesystem::path& package);

// Zeroes 4 KiB in the middle of the code of the package's Perl runtime, as a damaged download
// may hold it: of the right size, but no longer a runtime that runs.
void damage_perl_runtime(const std::filesystem::path& package);
