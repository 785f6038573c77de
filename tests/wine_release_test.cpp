// The release archive as a Windows user meets it: unpacked into the Downloads folder of a fresh
// prefix, the setup run from the unpacked folder, then the list builder on a folder of clips.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "clip_fixture.h"
#include "dialogue_texts.h"
#include "read_file.h"
#include "wine_prefix.h"

namespace fs = std::filesystem;

namespace {

const std::string kTop = "kestrune-" KESTRUNE_VERSION;
constexpr std::string_view kOpening =
    "To set up Kestrune, I'm going to copy ExifTool to your C: drive...\n";
constexpr std::string_view kCopied =
    "Copying ExifTool to C: Drive...\nKestrune is ready!\nEnter To Exit";

// The lines of a listing, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every file under `folder`, as paths relative to it.
std::set<std::string> files_under(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(folder).string());
  }
  return files;
}

TEST(WineReleaseArchive, HoldsOneFolderWithBothProgramsTheReadmeAndExifTool) {
  ProgramRun listing =
      run_program({CMAKE_COMMAND, "-E", "tar", "tf", KESTRUNE_WINDOWS_ARCHIVE}, {});
  ASSERT_EQ(listing.status, 0) << listing.output;
  std::set<std::string> top;
  std::set<std::string> exiftool;
  std::set<std::string> exiftool_files;
  for (const std::string& entry : lines_of(listing.output)) {
    ASSERT_TRUE(entry.starts_with(kTop + "/")) << entry;
    const std::string inside = entry.substr(kTop.size() + 1);
    if (inside.empty()) continue;
    top.insert(inside.substr(0, inside.find('/')));
    if (inside.starts_with("exiftool/") && inside.size() > 9) {
      exiftool.insert(inside.substr(9, inside.find('/', 9) - 9));
    }
    const std::string files = "exiftool/exiftool_files/";
    if (inside.starts_with(files) && !inside.ends_with("/")) {
      exiftool_files.insert(inside.substr(files.size()));
    }
  }
  EXPECT_EQ(top, (std::set<std::string>{"README.txt", "exiftool", "kestrune_install.exe",
                                        "kestrune_main.exe"}));
  EXPECT_EQ(exiftool, (std::set<std::string>{"LICENSE.txt", "exiftool.exe", "exiftool_files",
                                             "kestrune-manifest.txt"}));
  // The pinned package's runtime, file for file, its licences included.
  EXPECT_EQ(exiftool_files, files_under(fs::path(WINDOWS_EXIFTOOL) / "exiftool_files"));
  EXPECT_TRUE(exiftool_files.contains("LICENSE"));
  EXPECT_TRUE(exiftool_files.contains("Licenses_Strawberry_Perl.zip"));
}

class WineRelease : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new prefix links Downloads to the home folder; the user's own folder is wanted here.
    downloads_ = prefix_.desktop().parent_path() / "Downloads";
    if (fs::is_symlink(downloads_)) fs::remove(downloads_);
    fs::remove_all(downloads_);
    fs::create_directory(downloads_);
    ProgramOptions options;
    options.working_folder = downloads_;
    ProgramRun unpacked =
        run_program({CMAKE_COMMAND, "-E", "tar", "xf", KESTRUNE_WINDOWS_ARCHIVE}, options);
    ASSERT_EQ(unpacked.status, 0) << unpacked.output;
    release_ = downloads_ / kTop;
    exiftool_ = prefix_.drive_c() / "exiftool";
    fs::remove_all(exiftool_);
  }

  // Runs the unpacked kestrune_install.exe from its own folder, as a double-click does.
  ProgramRun install() {
    ProgramOptions options;
    options.input = "\n";
    options.working_folder = release_;
    options.timeout = std::chrono::seconds(120);
    return prefix_.run(release_ / "kestrune_install.exe", {}, options);
  }

  WinePrefix prefix_{WINE_ROOT};
  fs::path downloads_, release_, exiftool_;
};

TEST_F(WineRelease, SetsUpFromTheUnpackedFolderAndBuildsAList) {
  ProgramRun setup = install();
  EXPECT_EQ(setup.status, 0);
  EXPECT_EQ(setup.output, with_crlf(std::string(kOpening) + std::string(kCopied)));
  // C:\exiftool holds the package's ExifTool as it is: the launcher and its whole runtime. The
  // package's own readme, which is about renaming exiftool(-k).exe, is not shipped.
  const fs::path package = WINDOWS_EXIFTOOL;
  std::set<std::string> expected = files_under(package);
  expected.erase("README.txt");
  ASSERT_EQ(files_under(exiftool_), expected);
  for (const std::string& file : expected) {
    EXPECT_EQ(read_file(exiftool_ / file), read_file(package / file)) << file;
  }

  // Wine keeps no access control list of its own: it maps the one the setup gave the folder to
  // Unix modes and reads it back from them. What it can show: the folder was made with the
  // setup's descriptor, which has no entry for Everyone, the one group wine maps (to "others"),
  // so others get no right at all where a plain new folder gets r-x; and nobody but the owner
  // may write. What it cannot show: the protected flag (wine inherits nothing from C:\ anyway),
  // the entries for SYSTEM, Administrators and Users, and that what is copied in takes the
  // folder's entries.
  const fs::perms mode = fs::status(exiftool_).permissions();
  EXPECT_EQ(mode & fs::perms::others_all, fs::perms::none);
  EXPECT_EQ(mode & fs::perms::group_write, fs::perms::none);
  EXPECT_EQ(mode & fs::perms::owner_all, fs::perms::owner_all);
  // The setup reads the folder back through GetNamedSecurityInfoW on a second run and, finding
  // no group that may change it, says nothing more than that Kestrune is ready.
  ProgramRun again = install();
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.output, with_crlf(std::string(kOpening) + "Kestrune is ready!\n"));

  // The README names the ExifTool that the archive carries, in CR LF lines that Notepad shows.
  ProgramRun version = prefix_.run(exiftool_ / "exiftool.exe", {"-ver"}, {});
  ASSERT_EQ(version.status, 0);
  const std::string shipped = version.output.substr(0, version.output.find_first_of("\r\n"));
  const std::string readme = read_file(release_ / "README.txt");
  EXPECT_NE(readme.find("ExifTool " + shipped + " "), std::string::npos) << shipped;
  std::string without_cr = readme;
  std::erase(without_cr, '\r');
  EXPECT_EQ(with_crlf(without_cr), readme);

  // The list builder, started from the unpacked folder, runs the ExifTool just placed. It reads
  // none of the variables of the test builds, which would time every clip out and hold the
  // list back past the run's time limit.
  const fs::path clips = downloads_ / "Day 1 clips";
  fs::create_directory(clips);
  write_clip(clips / "A001C001.mov", 1000, 10000, "01:00:00:00");
  fs::remove(prefix_.desktop() / "kestrune.edl");
  ProgramOptions options;
  options.input = windows_path(clips) + "\nb\n12\nDay 1\n";
  options.working_folder = release_;
  options.timeout = std::chrono::seconds(240);
  options.environment["KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS"] = "1";
  options.environment["KESTRUNE_TEST_ONLY_PLACING_PAUSE_MS"] = "600000";
  ProgramRun list = prefix_.run(release_ / "kestrune_main.exe", {}, options);
  EXPECT_EQ(list.status, 0) << list.output;
  EXPECT_TRUE(list.output.starts_with(with_crlf(std::string(kWelcome) + std::string(kFolder))))
      << list.output;
  const std::string edl = read_file(prefix_.desktop() / "kestrune.edl");
  EXPECT_TRUE(edl.starts_with("\r\nTITLE:   Day 1\r\nFCM: NON-DROP FRAME\r\n")) << edl;
  EXPECT_NE(edl.find("A001C001.mov V     C        01:00:00:12 01:00:09:12 01:00:00:00 01:00:09:00"),
            std::string::npos)
      << edl;
}

// The manifest that the setup proves the download with names every file of the package it
// ships, by its size and SHA-256, and nothing else.
TEST_F(WineRelease, TheManifestNamesEveryFileOfThePackageItShips) {
  const fs::path package = release_ / "exiftool";
  std::istringstream manifest(read_file(package / "kestrune-manifest.txt"));
  std::string line;
  std::getline(manifest, line);
  EXPECT_EQ(line, "Kestrune ExifTool package manifest 1");
  std::set<std::string> named;
  for (std::string sha256, size, path;
       manifest >> sha256 >> size && std::getline(manifest, path);) {
    path.erase(0, 1);
    named.insert(path);
    EXPECT_EQ(sha256.size(), 64u) << path;
    EXPECT_EQ(size, std::to_string(fs::file_size(package / path))) << path;
  }
  std::set<std::string> shipped = files_under(package);
  shipped.erase("LICENSE.txt");
  shipped.erase("kestrune-manifest.txt");
  EXPECT_EQ(named, shipped);
  // The bytes of each are proved by the setup itself: a file of the right size with other
  // bytes is named.
  const fs::path quicktime = package / "exiftool_files/lib/Image/ExifTool/QuickTime.pm";
  std::string bytes = read_file(quicktime);
  bytes[bytes.size() / 2] ^= 1;
  std::ofstream(quicktime, std::ios::binary | std::ios::trunc) << bytes;
  const ProgramRun setup = install();
  EXPECT_EQ(setup.status, 1);
  EXPECT_NE(setup.output.find("\\exiftool\\exiftool_files\\lib\\Image\\ExifTool\\QuickTime.pm "
                              "holds other bytes than the release's\r\n"),
            std::string::npos)
      << setup.output;
  EXPECT_FALSE(fs::exists(exiftool_ / "exiftool.exe"));
}

TEST_F(WineRelease, SaysWhenEveryoneMayChangeAnExistingExifToolFolder) {
  // Writable by all Unix users, which wine reads back as Everyone with the right to change it.
  fs::create_directory(exiftool_);
  fs::permissions(exiftool_, fs::perms(0777));
  ProgramRun setup = install();
  EXPECT_EQ(setup.status, 0);
  EXPECT_EQ(setup.output,
            with_crlf(std::string(kOpening) +
                      "Warning: Everyone (S-1-1-0) may change C:\\exiftool or what is in it, "
                      "so they could put a program of their own in ExifTool's place, which "
                      "Kestrune would then run. An administrator can stop that by running these "
                      "lines, one at a time, in an administrator terminal (Command Prompt or "
                      "PowerShell):\n"
                      "  icacls \"C:\\exiftool\" /setowner \"*S-1-5-32-544\" /T /C /Q\n"
                      "  icacls \"C:\\exiftool\" /reset /C /Q\n"
                      "  icacls \"C:\\exiftool\" /inheritance:r /grant:r "
                      "\"*S-1-5-18:(OI)(CI)F\" \"*S-1-5-32-544:(OI)(CI)F\" "
                      "\"*S-1-5-32-545:(OI)(CI)RX\"\n"
                      "  icacls \"C:\\exiftool\\*\" /reset /T /C /Q\n" +
                      std::string(kCopied)));
  // The setup changes nothing about the folder's permissions.
  EXPECT_EQ(fs::status(exiftool_).permissions() & fs::perms::all, fs::perms(0777));
  EXPECT_TRUE(fs::is_regular_file(exiftool_ / "exiftool.exe"));
}

TEST_F(WineRelease, SaysWhenEveryoneMayChangeAFolderDeepInExifToolsFiles) {
  ASSERT_EQ(install().status, 0);
  // What wine reads back from a Unix mode for a folder inside the package, as for the folder
  // itself: Everyone may add files to it.
  const fs::path deep = exiftool_ / "exiftool_files" / "lib" / "Image" / "ExifTool";
  ASSERT_TRUE(fs::is_directory(deep));
  fs::permissions(deep, fs::perms(0777));
  ProgramRun again = install();
  EXPECT_EQ(again.status, 0);
  EXPECT_TRUE(again.output.starts_with(
      with_crlf(std::string(kOpening) +
                "Warning: Everyone (S-1-1-0) may change C:\\exiftool or what is in it, ")))
      << again.output;
  EXPECT_NE(again.output.find("/reset /C /Q"), std::string::npos) << again.output;
}

TEST_F(WineRelease, SaysWhatFailedWhenTheFolderCannotBeMade) {
  // An immutable drive C: refuses the new folder even to root, as C:\ refuses a user without the
  // right to make folders there.
  const fs::path drive = prefix_.drive_c();
  if (run_program({"/usr/bin/chattr", "+i", drive.string()}, {}).status != 0) {
    GTEST_SKIP() << "chattr +i needs CAP_LINUX_IMMUTABLE and a file system with the flag";
  }
  // Made mutable again whatever happens, or the next run could not remove the prefix.
  struct Mutable {
    fs::path drive;
    ~Mutable() { run_program({"/usr/bin/chattr", "-i", drive.string()}, {}); }
  };
  ProgramRun setup;
  {
    const Mutable again{drive};
    setup = install();
  }
  EXPECT_EQ(setup.status, 1);
  EXPECT_TRUE(setup.output.starts_with(with_crlf(
      std::string(kOpening) +
      "Could not create the folder C:\\exiftool with permissions of its own: CreateDirectoryW: ")))
      << setup.output;
  EXPECT_TRUE(setup.output.ends_with(with_crlf(
      "\nKestrune is not ready yet: once that is put right, run this Setup again.\nEnter To Exit")))
      << setup.output;
  EXPECT_FALSE(fs::exists(exiftool_));
}

}  // namespace
