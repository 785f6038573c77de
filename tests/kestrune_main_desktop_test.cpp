// kestrune_main on POSIX finds the Desktop the session uses: the folder that user-dirs.dirs
// names, else ~/Desktop; USERPROFILE, when set, comes first.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "clip_fixture.h"
#include "read_file.h"
#include "run_program.h"

namespace fs = std::filesystem;

namespace {

// The throwaway tree one case works in. The run gets home as its HOME, and everything else a case
// makes lies under root, so removing root clears it all.
struct Home {
  fs::path root, home;

  // The parent folders come first because an ofstream does not create them: it would fail to open
  // and drop the text without a word.
  void user_dirs(const fs::path& file, const std::string& text) const {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void config(const std::string& text) const {
    user_dirs(home / ".config" / "user-dirs.dirs", text);
  }
};

// One row of the table. Its functions take the Home as an argument because the paths in it are
// known only once SetUp has made the tree.
struct DesktopCase {
  std::string name;
  std::function<void(const Home&, ProgramOptions&)> setup;
  // Where the list must be, or, when it is empty, the message the run must end with.
  std::function<fs::path(const Home&)> desktop;
  // The test picks its branch by whether this is set. A row that expects a list leaves it null; a
  // row that sets it gives nullptr for desktop, which is then not called.
  std::function<std::string(const Home&)> message = nullptr;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name when it
// prints the parameter.
void PrintTo(const DesktopCase& c, std::ostream* out) {
  *out << c.name;
}

class KestruneMainDesktop : public ::testing::TestWithParam<DesktopCase> {
 protected:
  void SetUp() override {
    home_.root = fs::temp_directory_path() /
                 ("kestrune_desktop_" + std::to_string(getpid()) + "_" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The process id keeps test processes running at once apart, but cases within one process can
    // share the path, so what an earlier case left must go first.
    fs::remove_all(home_.root);
    home_.home = home_.root / "home";
    // ~/Desktop is there in every case, so a run that wrongly falls back to it still writes its
    // list, and the search in the test finds that list in the wrong place.
    fs::create_directories(home_.home / "Desktop");
    fs::create_directories(home_.root / "clips");
    write_clip(home_.root / "clips" / "A.mov", 1000, 1000, "01:00:00:00");
  }
  void TearDown() override { fs::remove_all(home_.root); }

  Home home_;
};

TEST_P(KestruneMainDesktop, WritesTheListOnTheSessionsDesktop) {
  const DesktopCase& c = GetParam();
  ProgramOptions options;
  // The answers in the order they are asked for: the folder, the menu choice, the handles and the
  // sequence name. No list exists yet, so no answer to the overwrite question leads them.
  options.input = (home_.root / "clips").string() + "\nc\n0\nx\n";
  // The tester's own session must not decide the outcome. The case's setup runs after these
  // defaults, so it can still give either variable a value.
  options.environment["USERPROFILE"] = std::nullopt;
  options.environment["XDG_CONFIG_HOME"] = std::nullopt;
  options.environment["HOME"] = home_.home.string();
  c.setup(home_, options);
  ProgramRun run = run_program({KESTRUNE_MAIN}, options);
  // The whole tree is searched, so a second list or one on the wrong Desktop fails the comparison
  // too. The iterator does not follow folder symlinks, so a list reached through one is found
  // once, under its real folder.
  std::vector<fs::path> lists;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home_.root))
    if (entry.path().filename() == "kestrune.edl") lists.push_back(entry.path());
  if (c.message) {
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.output.ends_with(c.message(home_) + "\n")) << run.output;
    EXPECT_EQ(lists, std::vector<fs::path>{});
    return;
  }
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(lists, std::vector<fs::path>{c.desktop(home_) / "kestrune.edl"}) << run.output;
  EXPECT_TRUE(read_file(c.desktop(home_) / "kestrune.edl").ends_with("* SOURCE FILE: A.mov\r\n"));
}

fs::path usual(const Home& h) {
  return h.home / "Desktop";
}

// Serves both failing rows: a link whose target is missing is reported like a folder that was
// never made, under the name the link has in home.
std::string schreibtisch_not_found(const Home& h) {
  return "Kestrune cannot find your Desktop: " + (h.home / "Schreibtisch").string() +
         " does not exist, yet XDG_DESKTOP_DIR in " +
         (h.home / ".config" / "user-dirs.dirs").string() +
         " names it as your Desktop. Create that folder, or set XDG_DESKTOP_DIR there to the "
         "folder you use, and run Kestrune again.";
}

const DesktopCase kCases[] = {
    {"NamedUnderHome",
     [](const Home& h, ProgramOptions&) {
       fs::create_directory(h.home / "Schreibtisch");
       h.config("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
     },
     [](const Home& h) { return h.home / "Schreibtisch"; }},
    {"NamedByAbsolutePathInXdgConfigHome",
     [](const Home& h, ProgramOptions& options) {
       fs::create_directories(h.root / "shared desk");
       // A decoy: this Schreibtisch is never made, so a run that read ~/.config in place of
       // XDG_CONFIG_HOME would stop with an error.
       h.config("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
       h.user_dirs(h.root / "cfg" / "user-dirs.dirs",
                   "XDG_DESKTOP_DIR=\"" + (h.root / "shared desk").string() + "\"\n");
       options.environment["XDG_CONFIG_HOME"] = (h.root / "cfg").string();
     },
     [](const Home& h) { return h.root / "shared desk"; }},
    {"RelativeXdgConfigHomeIsIgnored",
     [](const Home& h, ProgramOptions& options) {
       fs::create_directory(h.home / "Bureau");
       h.config("XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
       options.environment["XDG_CONFIG_HOME"] = "cfg";
       // From here the relative "cfg" leads to the real file written below, which names $HOME
       // itself. A run that followed it would put the list straight in home, not in Bureau.
       options.working_folder = h.root;
       h.user_dirs(h.root / "cfg" / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME\"\n");
     },
     [](const Home& h) { return h.home / "Bureau"; }},
    {"NamedThroughASymlink",
     [](const Home& h, ProgramOptions&) {
       fs::create_directories(h.root / "drive" / "desk");
       fs::create_directory_symlink(h.root / "drive" / "desk", h.home / "Escritorio");
       h.config("XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n");
     },
     [](const Home& h) { return h.root / "drive" / "desk"; }},
    {"UserProfileComesFirst",
     [](const Home& h, ProgramOptions& options) {
       fs::create_directories(h.root / "profile" / "Desktop");
       // Both folders exist and both are named, so the list's place alone tells which setting won.
       fs::create_directory(h.home / "Schreibtisch");
       h.config("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
       options.environment["USERPROFILE"] = (h.root / "profile").string();
     },
     [](const Home& h) { return h.root / "profile" / "Desktop"; }},
    {"NoFile", [](const Home&, ProgramOptions&) {}, usual},
    {"NoDesktopInTheFile",
     [](const Home& h, ProgramOptions&) { h.config("XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"); },
     usual},
    {"MalformedFile",
     [](const Home& h, ProgramOptions&) { h.config("XDG_DESKTOP_DIR=\"$HOME/Schreib"); }, usual},
    {"AFolderInPlaceOfTheFile",
     [](const Home& h, ProgramOptions&) {
       fs::create_directories(h.home / ".config" / "user-dirs.dirs");
     },
     usual},
    {"AFifoInPlaceOfTheFile",
     [](const Home& h, ProgramOptions&) {
       fs::create_directories(h.home / ".config");
       // Opening a FIFO to read normally blocks until a writer comes, and none does here, so a run
       // that simply opened it would hang.
       ASSERT_EQ(mkfifo((h.home / ".config" / "user-dirs.dirs").c_str(), 0600), 0);
     },
     usual},
    {"NamedFolderDoesNotExist",
     [](const Home& h, ProgramOptions&) { h.config("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"); },
     nullptr, schreibtisch_not_found},
    {"NamedSymlinkLeadsNowhere",
     [](const Home& h, ProgramOptions&) {
       // Nothing makes "unplugged", so the link exists but leads nowhere.
       fs::create_directory_symlink(h.root / "unplugged" / "desk", h.home / "Schreibtisch");
       h.config("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
     },
     nullptr, schreibtisch_not_found},
};

// Each row's name becomes the end of its test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, KestruneMainDesktop, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
