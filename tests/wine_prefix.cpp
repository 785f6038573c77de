#include "wine_prefix.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// What every wine run needs: the prefix, its own home folder, no debug chatter, no display, and
// no offer to install wine's .NET and HTML engines into a new prefix.
ProgramOptions wine_options(const fs::path& root, ProgramOptions options) {
  options.environment["WINEPREFIX"] = (root / "prefix").string();
  options.environment["HOME"] = (root / "home").string();
  // A new prefix links its user folders to those that user-dirs.dirs names under here.
  options.environment["XDG_CONFIG_HOME"] = std::nullopt;
  options.environment["WINEDEBUG"] = "-all";
  options.environment["WINEDLLOVERRIDES"] = "mscoree,mshtml=";
  options.environment["DISPLAY"] = std::nullopt;
  options.environment["WAYLAND_DISPLAY"] = std::nullopt;
  // Wine's own processes share the program's standard error, and now and then one of them
  // reports a fault of its own there ("wine: Unhandled page fault ..."); the programs under test
  // write everything they say to standard output.
  options.errors_apart = true;
  return options;
}

}  // namespace

void WinePrefix::create() const {
  end();
  fs::remove_all(root_);
  fs::create_directories(root_ / "home");
  if (!owner_.empty() && run_program({"/bin/chown", "-R", owner_, root_.string()}, {}).status != 0)
    throw std::runtime_error("could not give " + root_.string() + " to " + owner_);
  ProgramOptions options;
  options.timeout = std::chrono::seconds(300);
  std::vector<std::string> boot_command = wine_command(WINE);
  boot_command.insert(boot_command.end(), {"wineboot", "--init"});
  ProgramRun boot = run_program(boot_command, wine_options(root_, options));
  // wineboot leaves the server finishing the prefix in the background.
  std::vector<std::string> wait = wine_command(WINESERVER);
  wait.push_back("--wait");
  run_program(wait, wine_options(root_, options));
  if (boot.status != 0 || !fs::is_directory(drive_c() / "windows"))
    throw std::runtime_error("wineboot failed: " + boot.output);
  // The Desktop is a link to the home folder; a folder of its own keeps the lists in the prefix.
  fs::path folder = desktop();
  fs::remove(folder);
  fs::create_directory(folder);
}

void WinePrefix::end() const {
  if (!fs::exists(root_ / "prefix")) return;
  std::vector<std::string> kill = wine_command(WINESERVER);
  kill.push_back("--kill");
  run_program(kill, wine_options(root_, {}));
}

std::vector<std::string> WinePrefix::wine_command(const std::string& wine) const {
  std::vector<std::string> command = as_user_;
  command.push_back(wine);
  return command;
}

fs::path WinePrefix::desktop() const {
  for (const fs::directory_entry& user : fs::directory_iterator(drive_c() / "users")) {
    if (user.path().filename() != "Public") return user.path() / "Desktop";
  }
  throw std::runtime_error("the prefix has no user folder");
}

ProgramRun WinePrefix::run(const fs::path& program, const std::vector<std::string>& args,
                           ProgramOptions options) const {
  std::vector<std::string> argv = wine_command(WINE);
  argv.push_back(program.string());
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, wine_options(root_, std::move(options)));
}

ProgramRun WinePrefix::run_in_terminal(const std::vector<std::string>& args,
                                       ProgramOptions options) const {
  std::vector<std::string> argv = wine_command(WINE);
  argv.insert(argv.end(), args.begin(), args.end());
  return ::run_in_terminal(argv, wine_options(root_, std::move(options)));
}

ProgramRun WinePrefix::run_builtin(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = wine_command(WINE);
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, wine_options(root_, {}));
}

std::string windows_path(const fs::path& linux_path) {
  std::string path = "Z:" + fs::absolute(linux_path).lexically_normal().string();
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string with_crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

fs::path perl_runtime(const fs::path& package) {
  for (const fs::directory_entry& entry : fs::directory_iterator(package / "exiftool_files")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("perl") && name.ends_with(".dll"))
      return entry.path().lexically_relative(package);
  }
  throw std::runtime_error("the package has no Perl runtime");
}

void damage_perl_runtime(const fs::path& package) {
  const fs::path runtime = package / perl_runtime(package);
  fs::permissions(runtime, fs::perms::owner_write, fs::perm_options::add);
  std::fstream file(runtime, std::ios::binary | std::ios::in | std::ios::out);
  // The middle of its code: the PE header gives the sections, each 40 bytes, the first ".text"
  // with its size and its place in the file at bytes 16 and 20.
  const auto number_at = [&](std::streamoff at, int size) {
    std::uint32_t value = 0;
    file.seekg(at);
    file.read(reinterpret_cast<char*>(&value), size);
    return static_cast<std::streamoff>(value);
  };
  const std::streamoff header = number_at(0x3c, 4);
  const std::streamoff sections = header + 24 + number_at(header + 20, 2);
  const std::streamoff code = number_at(sections + 20, 4) + number_at(sections + 16, 4) / 2;
  const std::string zeros(4096, '\0');
  file.seekp(code);
  file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  if (!file) throw std::runtime_error("could not damage " + runtime.string());
}
