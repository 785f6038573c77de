#include "check_exiftool.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One file or folder of a layout, relative to the folder that holds it.
struct Entry {
  std::string path;
  std::optional<std::string> content;  // none for a folder
  bool read_only = false;
};

// What stands at the target folder's place before the run.
enum class Target { nothing, folder, file };

// Today's download: the launcher with its runtime beside it, and a readme that is not installed.
const std::vector<Entry> kPackage = {
    {"exiftool.exe", "MZ exiftool 13.10 launcher", true},
    {"readme.txt", "how to install"},
    {"exiftool_files", std::nullopt},
    {"exiftool_files/perl532.dll", "MZ perl runtime", true},
    {"exiftool_files/lib", std::nullopt},
    {"exiftool_files/lib/Image", std::nullopt},
    {"exiftool_files/lib/Image/ExifTool.pm", "package Image::ExifTool;"},
};
// An older download whose exiftool.exe carries everything it needs.
const std::vector<Entry> kOldPackage = {
    {"exiftool.exe", "MZ exiftool 12.40 self-contained", true},
    {"readme.txt", "how to install"},
};
// The official zip names the program exiftool(-k).exe until the user renames it.
const std::vector<Entry> kUnrenamedPackage = {
    {"exiftool(-k).exe", "MZ exiftool 13.10 launcher"},
    {"exiftool_files", std::nullopt},
    {"exiftool_files/perl532.dll", "MZ perl runtime"},
};
// Installed earlier: each file with the download's bytes, or (kInstalledExe) an exiftool.exe
// standing alone.
const std::vector<Entry> kInstalledExe = {{"exiftool.exe", "MZ installed earlier, old."}};
const std::vector<Entry> kInstalledOldExe = {{"exiftool.exe", "MZ exiftool 12.40 self-contained"}};
const std::vector<Entry> kInstalledPackage = {
    {"exiftool.exe", "MZ exiftool 13.10 launcher"},
    {"exiftool_files", std::nullopt},
    {"exiftool_files/perl532.dll", "MZ perl runtime"},
    {"exiftool_files/lib", std::nullopt},
    {"exiftool_files/lib/Image", std::nullopt},
    {"exiftool_files/lib/Image/ExifTool.pm", "package Image::ExifTool;"},
};
// What a power cut can leave of a copy: files of the download's sizes that hold only zeros.
const std::vector<Entry> kZeroFilledPackage = {
    {"exiftool.exe", std::string(26, '\0')},
    {"exiftool_files", std::nullopt},
    {"exiftool_files/perl532.dll", std::string(15, '\0')},
    {"exiftool_files/lib", std::nullopt},
    {"exiftool_files/lib/Image", std::nullopt},
    {"exiftool_files/lib/Image/ExifTool.pm", "package Image::ExifTool;"},
};
// A copy cut short: the runtime truncated, read-only as the download's is, and no exiftool.exe.
const std::vector<Entry> kInterruptedCopy = {
    {"exiftool_files", std::nullopt},
    {"exiftool_files/perl532.dll", "MZ perl", true},
    {"exiftool_files/lib", std::nullopt},
    {"exiftool_files/lib/Image", std::nullopt},
    {"exiftool_files/lib/Image/ExifTool.pm", "package Image::ExifTool;"},
};

const std::string kOpening = "To set up Kestrune, I'm going to copy ExifTool to your C: drive...\n";
const std::string kCopying = "Copying ExifTool to C: Drive...\n";
const std::string kReady = "Kestrune is ready!\n";
const std::string kMissing =
    "ExifTool is not in your Current Working Directory. Please run this Setup from the directory "
    "where you downloaded Kestrune.\n";
const std::string kNotReady =
    "Kestrune is not ready yet: once that is put right, run this Setup again.\n";
const std::string kWait = "Enter To Exit";
const std::vector<std::string> kAllCopied = {"exiftool.exe",
                                             "exiftool_files",
                                             "exiftool_files/lib",
                                             "exiftool_files/lib/Image",
                                             "exiftool_files/lib/Image/ExifTool.pm",
                                             "exiftool_files/perl532.dll"};

struct Case {
  const char* name;
  std::vector<Entry> download;  // the exiftool folder in the working folder; empty: none
  Target target;
  std::vector<Entry> installed;  // inside the target folder before the run
  std::string output;            // "{exiflocal}" stands for the target folder
  InstallEnd end;
  int status;
  std::vector<std::string> after;  // everything in the target folder after the run
};

const Case kCases[] = {
    {"absent folder, old package",
     kOldPackage,
     Target::nothing,
     {},
     kOpening + kCopying + kReady + kWait,
     InstallEnd::copied,
     0,
     {"exiftool.exe"}},
    {"absent folder, package with exiftool_files",
     kPackage,
     Target::nothing,
     {},
     kOpening + kCopying + kReady + kWait,
     InstallEnd::copied,
     0,
     kAllCopied},
    {"empty folder, package with exiftool_files",
     kPackage,
     Target::folder,
     {},
     kOpening + kCopying + kReady + kWait,
     InstallEnd::copied,
     0,
     kAllCopied},
    {"already installed, old package",
     kOldPackage,
     Target::folder,
     kInstalledOldExe,
     kOpening + kReady,
     InstallEnd::already_installed,
     0,
     {"exiftool.exe"}},
    {"already installed, package with exiftool_files", kPackage, Target::folder, kInstalledPackage,
     kOpening + kReady, InstallEnd::already_installed, 0, kAllCopied},
    {"zero-filled files of the right sizes", kPackage, Target::folder, kZeroFilledPackage,
     kOpening + kCopying + kReady + kWait, InstallEnd::copied, 0, kAllCopied},
    {"already installed, started away from the download",
     {},
     Target::folder,
     kInstalledExe,
     kOpening + kReady,
     InstallEnd::already_installed,
     0,
     {"exiftool.exe"}},
    {"incomplete earlier installation", kPackage, Target::folder, kInstalledExe,
     kOpening + kCopying + kReady + kWait, InstallEnd::copied, 0, kAllCopied},
    {"earlier copy of exiftool_files stopped part-way",
     kPackage,
     Target::folder,
     {{"exiftool.exe", "MZ installed earlier, old."},
      {"exiftool_files", std::nullopt},
      {"exiftool_files/perl532.dll", "installed early"}},
     kOpening + kCopying + kReady + kWait,
     InstallEnd::copied,
     0,
     kAllCopied},
    {"copy cut short in the runtime", kPackage, Target::folder, kInterruptedCopy,
     kOpening + kCopying + kReady + kWait, InstallEnd::copied, 0, kAllCopied},
    {"installed exiftool.exe of another size",
     kOldPackage,
     Target::folder,
     kInstalledExe,
     kOpening + kCopying + kReady + kWait,
     InstallEnd::copied,
     0,
     {"exiftool.exe"}},
    {"missing source, absent folder",
     {},
     Target::nothing,
     {},
     kOpening + kMissing + kWait,
     InstallEnd::source_missing,
     0,
     {}},
    {"missing source, empty folder",
     {},
     Target::folder,
     {},
     kOpening + kMissing + kWait,
     InstallEnd::source_missing,
     0,
     {}},
    {"download with exiftool(-k).exe not renamed",
     kUnrenamedPackage,
     Target::nothing,
     {},
     kOpening + kMissing + kWait,
     InstallEnd::source_missing,
     0,
     {}},
    {"file where the folder should be",
     kPackage,
     Target::file,
     {},
     kOpening +
         "Could not copy ExifTool into {exiflocal}: something other than a folder stands there "
         "and was left as it is.\n" +
         kNotReady + kWait,
     InstallEnd::failed,
     1,
     {}},
    {"file where the folder should be, missing source",
     {},
     Target::file,
     {},
     kOpening + kMissing + kWait,
     InstallEnd::source_missing,
     0,
     {}},
    {"folder where exiftool.exe should be",
     kOldPackage,
     Target::folder,
     {{"exiftool.exe", std::nullopt}},
     kOpening + kCopying +
         "Could not copy ExifTool to {exiflocal}/exiftool.exe: something other than a file stands "
         "there and was left as it is.\n" +
         kNotReady + kWait,
     InstallEnd::failed,
     1,
     {"exiftool.exe"}},
    // The copy stops part-way; exiftool.exe, copied last, must not be placed without its runtime.
    {"copy failing part-way",
     kPackage,
     Target::folder,
     {{"exiftool_files", std::nullopt}, {"exiftool_files/lib", "a file, not a folder"}},
     kOpening + kCopying +
         "Could not copy ExifTool to {exiflocal}/exiftool_files/lib: something other than a "
         "folder stands there and was left as it is.\n" +
         kNotReady + kWait,
     InstallEnd::failed,
     1,
     {"exiftool_files", "exiftool_files/lib"}},
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

struct stat stat_of(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

const Entry* find(const std::vector<Entry>& entries, const std::string& path) {
  const auto it = std::ranges::find(entries, path, &Entry::path);
  return it == entries.end() ? nullptr : &*it;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class CheckExiftoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Folders made in the tests get rwxr-xr-x, which lets nobody else change them.
    ::umask(022);
    root_ = fs::temp_directory_path() /
            ("kestrune_install_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    places_.cwd = root_ / "download";
    fs::create_directories(places_.cwd);
    places_.exiflocal = root_ / "drive_c" / "exiftool";
    fs::create_directories(places_.exiflocal.parent_path());
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes `entries` under `folder`. Every file gets its own modification and access times, both
  // with nanoseconds, and the access time lies before the modification time, so that a copy that
  // reads the source before taking its times sees a moved access time.
  void lay_out(const fs::path& folder, const std::vector<Entry>& entries) {
    fs::create_directories(folder);
    for (const Entry& entry : entries) {
      const fs::path path = folder / entry.path;
      if (!entry.content) {
        fs::create_directory(path);
        continue;
      }
      write_file(path, *entry.content);
      ++stamp_;
      const timespec times[2] = {{1500000000 + stamp_ * 1000, 100000000 + stamp_},
                                 {1600000000 + stamp_ * 1000, 200000000 + stamp_}};
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
      set_times_[path] = {times[0], times[1]};
      fs::permissions(path, entry.read_only ? fs::perms(0444) : fs::perms(0644));
    }
  }

  // A source that was compared with a file of its size first was read, which may have moved its
  // access time before it was copied: `access_time` false leaves that time unchecked.
  void expect_copy_of(const fs::path& source, const fs::path& copy, bool access_time = true) {
    // Reading the copy may move its access time, so its times are taken first.
    const struct stat st = stat_of(copy);
    EXPECT_EQ(read_file(copy), read_file(source)) << copy;
    const auto& [atime, mtime] = set_times_.at(source);
    EXPECT_EQ(st.st_mtim.tv_sec, mtime.tv_sec) << copy;
    EXPECT_EQ(st.st_mtim.tv_nsec, mtime.tv_nsec) << copy;
    if (access_time) {
      EXPECT_EQ(st.st_atim.tv_sec, atime.tv_sec) << copy;
      EXPECT_EQ(st.st_atim.tv_nsec, atime.tv_nsec) << copy;
    }
    EXPECT_EQ(st.st_mode & 07777, stat_of(source).st_mode & 07777) << copy;
  }

  fs::path root_;
  InstallPlaces places_;
  long stamp_ = 0;
  std::map<fs::path, std::pair<timespec, timespec>> set_times_;
};

TEST_F(CheckExiftoolTest, Outcomes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_);
    fs::create_directories(places_.cwd);
    fs::create_directories(places_.exiflocal.parent_path());
    if (!c.download.empty()) lay_out(places_.cwd / "exiftool", c.download);
    if (c.target == Target::folder) lay_out(places_.exiflocal, c.installed);
    if (c.target == Target::file) write_file(places_.exiflocal, "someone's file");

    std::istringstream in("typed line\nnot read\n");
    std::ostringstream out;
    const InstallEnd end = check_exiftool(places_, in, out);

    EXPECT_EQ(out.str(), replace_all(c.output, "{exiflocal}", places_.exiflocal.string()));
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(exit_status(end), c.status);
    // Exactly one line is read when the program waits, and none when it does not.
    std::string rest(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(rest, c.output.ends_with(kWait) ? "not read\n" : "typed line\nnot read\n");

    if (c.target == Target::file) {
      EXPECT_EQ(read_file(places_.exiflocal), "someone's file");
      continue;
    }
    ASSERT_TRUE(fs::is_directory(places_.exiflocal));
    std::vector<std::string> after;
    for (const auto& entry : fs::recursive_directory_iterator(places_.exiflocal)) {
      after.push_back(entry.path().lexically_relative(places_.exiflocal).generic_string());
    }
    std::ranges::sort(after);
    EXPECT_EQ(after, c.after);
    // What was there before is kept as it was, unless it was a file of other bytes than the
    // download's; everything else is a copy of the download.
    for (const std::string& path : after) {
      const fs::path there = places_.exiflocal / path;
      const Entry* kept = find(c.installed, path);
      const Entry* source = find(c.download, path);
      const bool replaced =
          kept && kept->content && source && source->content && *kept->content != *source->content;
      if (kept && !replaced) {
        if (kept->content) {
          EXPECT_EQ(read_file(there), *kept->content) << path;
        }
      } else if (source->content) {
        const bool compared = kept && kept->content->size() == source->content->size();
        expect_copy_of(places_.cwd / "exiftool" / path, there, !compared);
      }
    }
  }
}

TEST_F(CheckExiftoolTest, RunAgainAfterCopyIsReadyWithoutWaiting) {
  lay_out(places_.cwd / "exiftool", kPackage);
  std::istringstream first_in("\n");
  std::ostringstream first_out;
  ASSERT_EQ(check_exiftool(places_, first_in, first_out), InstallEnd::copied);

  std::istringstream in;
  std::ostringstream out;
  EXPECT_EQ(check_exiftool(places_, in, out), InstallEnd::already_installed);
  EXPECT_EQ(out.str(), kOpening + kReady);
}

TEST_F(CheckExiftoolTest, FolderThatCannotBeCreatedIsReported) {
  lay_out(places_.cwd / "exiftool", kOldPackage);
  places_.exiflocal = root_ / "no such drive" / "exiftool";
  std::istringstream in("\n");
  std::ostringstream out;
  EXPECT_EQ(check_exiftool(places_, in, out), InstallEnd::failed);
  EXPECT_EQ(out.str(), kOpening + "Could not create the folder " + places_.exiflocal.string() +
                           " with permissions of its own: mkdir: No such file or directory\n" +
                           kNotReady + kWait);
  EXPECT_FALSE(fs::exists(places_.exiflocal));
}

TEST_F(CheckExiftoolTest, MakesTheFolderSoThatOnlyItsOwnerMayChangeIt) {
  lay_out(places_.cwd / "exiftool", kOldPackage);
  ::umask(0);
  std::istringstream in("\n");
  std::ostringstream out;
  EXPECT_EQ(check_exiftool(places_, in, out), InstallEnd::copied);
  EXPECT_EQ(out.str(), kOpening + kCopying + kReady + kWait);
  EXPECT_EQ(stat_of(places_.exiflocal).st_mode & 07777, 0755u);
}

// A folder that others may change is reported in one line and left as it is, whatever the outcome.
TEST_F(CheckExiftoolTest, SaysWhenOthersMayChangeAnExistingFolder) {
  const std::string group = ::getgrgid(::getegid())->gr_name;
  struct Case {
    const char* what;
    fs::perms mode;
    bool installed;
    std::string who;  // empty: no warning
    std::string rest;
  };
  const Case cases[] = {
      {"open to every user, installed", fs::perms(0777), true,
       "the group " + group + " and every user", kReady},
      {"open to every user, empty", fs::perms(0757), false, "every user",
       kCopying + kReady + kWait},
      {"open to the group", fs::perms(0775), true, "the group " + group, kReady},
      {"closed", fs::perms(0755), true, "", kReady},
      {"sticky, still open to adding files", fs::perms(01777), true,
       "the group " + group + " and every user", kReady},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_);
    lay_out(places_.cwd / "exiftool", kOldPackage);
    lay_out(places_.exiflocal, c.installed ? kInstalledOldExe : std::vector<Entry>{});
    fs::permissions(places_.exiflocal, c.mode);
    std::istringstream in("\n");
    std::ostringstream out;
    check_exiftool(places_, in, out);
    const std::string path = places_.exiflocal.string();
    const std::string warning =
        c.who.empty() ? ""
                      : "Warning: " + c.who + " may change " + path +
                            " or what is in it, so they could put a program of their own in "
                            "ExifTool's place, which Kestrune would then run. An administrator "
                            "can stop that by running these lines, one at a time, in a terminal "
                            "as root:\n  chmod go-w \"" +
                            path + "\"\n";
    EXPECT_EQ(out.str(), kOpening + warning + c.rest);
    EXPECT_EQ(fs::status(places_.exiflocal).permissions(), c.mode);
  }
}

// The placed ExifTool is run before the setup says it is ready, on both ways there: bytes equal
// to the download's prove only that the copy is whole, not that the download was.
TEST_F(CheckExiftoolTest, SaysReadyOnlyOnceThePlacedExifToolRuns) {
  // The words name the copy: the download's where the placed one is the download's, else the
  // one in place.
  const auto damaged = [&](const std::string& copy) {
    return "ExifTool does not run from " + (places_.exiflocal / "exiftool.exe").string() +
           " (it ended with the code 0xC0000005), so the ExifTool in " + copy +
           " looks damaged. Kestrune is not ready yet: download Kestrune again, unpack it and run "
           "the new download's kestrune_install.\n";
  };
  struct Case {
    const char* what;
    bool installed_before;
    bool download;
    bool runs;
    std::string output;
    InstallEnd end;
  };
  const Case cases[] = {
      {"copied, runs", false, true, true, kOpening + kCopying + kReady + kWait, InstallEnd::copied},
      {"copied, damaged", false, true, false, kOpening + kCopying + damaged("the download") + kWait,
       InstallEnd::failed},
      {"installed, runs", true, true, true, kOpening + kReady, InstallEnd::already_installed},
      {"installed as the download, damaged", true, true, false,
       kOpening + damaged("the download") + kWait, InstallEnd::failed},
      {"installed without a download, damaged", true, false, false,
       kOpening + damaged(places_.exiflocal.string()) + kWait, InstallEnd::failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_);
    fs::create_directories(places_.exiflocal.parent_path());
    if (c.download) lay_out(places_.cwd / "exiftool", kPackage);
    if (c.installed_before) lay_out(places_.exiflocal, kInstalledPackage);
    std::vector<fs::path> ran;
    places_.try_run = [&](const fs::path& program) -> std::expected<void, std::string> {
      ran.push_back(program);
      if (c.runs) return {};
      return std::unexpected("it ended with the code 0xC0000005");
    };
    std::istringstream in("\n");
    std::ostringstream out;
    EXPECT_EQ(check_exiftool(places_, in, out), c.end);
    EXPECT_EQ(out.str(), c.output);
    EXPECT_EQ(exit_status(c.end), c.runs ? 0 : 1);
    EXPECT_EQ(ran, std::vector<fs::path>{places_.exiflocal / "exiftool.exe"});
  }
}

// "Run as administrator" starts the setup in System32, where no download is: the one beside
// the setup's own program is taken, and only the working folder's when both have one.
TEST_F(CheckExiftoolTest, LooksForTheDownloadBesideItsOwnProgramToo) {
  struct Case {
    const char* what;
    bool in_cwd;
    bool beside_program;
    std::string output;
    std::string copied;  // what exiftool.exe holds afterwards; empty: nothing copied
  };
  const Case cases[] = {
      {"beside the program only", false, true, kOpening + kCopying + kReady + kWait,
       "MZ exiftool 12.40 self-contained"},
      {"in both", true, true, kOpening + kCopying + kReady + kWait, "MZ exiftool 13.10 launcher"},
      {"in neither", false, false, kOpening + kMissing + kWait, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_);
    fs::create_directories(places_.cwd);
    fs::create_directories(places_.exiflocal.parent_path());
    places_.program_folder = root_ / "program";
    fs::create_directories(places_.program_folder);
    if (c.in_cwd) lay_out(places_.cwd / "exiftool", kPackage);
    if (c.beside_program) lay_out(places_.program_folder / "exiftool", kOldPackage);
    std::istringstream in("\n");
    std::ostringstream out;
    check_exiftool(places_, in, out);
    EXPECT_EQ(out.str(), c.output);
    if (c.copied.empty()) {
      EXPECT_FALSE(fs::exists(places_.exiflocal / "exiftool.exe"));
    } else {
      EXPECT_EQ(read_file(places_.exiflocal / "exiftool.exe"), c.copied);
    }
  }
}

}  // namespace
