// kestrune_install.exe run under wine from a scratch download folder, with a fresh C:\exiftool
// for each case, and the ExifTool it places then run.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

#include "read_file.h"
#include "wine_prefix.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOpening =
    "To set up Kestrune, I'm going to copy ExifTool to your C: drive...\n";
constexpr std::string_view kCopied =
    "Copying ExifTool to C: Drive...\nKestrune is ready!\nEnter To Exit";
constexpr std::string_view kSourceMissing =
    "ExifTool is not in your Current Working Directory. Please run this Setup from the directory "
    "where you downloaded Kestrune.\nEnter To Exit";

// The file of the package that the damaged downloads lose, as an antivirus program may take it.
const fs::path kQuickTime =
    fs::path("exiftool_files") / "lib" / "Image" / "ExifTool" / "QuickTime.pm";
constexpr std::string_view kDownloadAgain =
    "Kestrune is not ready yet: download Kestrune again, unpack it with \"Extract All...\" and "
    "run the new download's kestrune_install. If an antivirus program took a file away, tell it "
    "to allow that file first.\nEnter To Exit";

// A release's download in `folder`: the pinned package with the manifest the release carries.
void release_download(const fs::path& folder) {
  fs::copy(WINDOWS_EXIFTOOL, folder / "exiftool", fs::copy_options::recursive);
  fs::copy_file(EXIFTOOL_MANIFEST, folder / "exiftool" / "kestrune-manifest.txt");
}

enum class Damage { deleted, truncated };

// Deletes QuickTime.pm from the package in `folder`, or cuts it short to 1000 bytes.
void damage_quicktime(const fs::path& folder, Damage damage) {
  const fs::path file = folder / kQuickTime;
  if (damage == Damage::deleted) {
    fs::remove(file);
  } else {
    fs::resize_file(file, 1000);
  }
}

// What stands at C:\exiftool before the run.
// `interrupted`: an earlier copy was cut short, leaving the Perl runtime truncated and no
// exiftool.exe. `zero_filled`: what a power cut can leave, an exiftool.exe of the right size
// that holds only zeros.
enum class Target { absent, empty_folder, installed, interrupted, zero_filled };

struct InstallCase {
  const char* what;
  Target target;
  bool download_has_exiftool;
  std::string output;  // after the opening line
  bool placed;         // C:\exiftool holds the whole package afterwards
};

class WineInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    download_ = fs::path(WINE_ROOT) / "work" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(download_);
    fs::create_directories(download_);
  }

  WinePrefix prefix_{WINE_ROOT};
  fs::path download_;
};

bool writable(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

TEST_F(WineInstall, PlacesTheWholePackageOnce) {
  const fs::path target = prefix_.drive_c() / "exiftool";
  const fs::path source = download_ / "exiftool";
  // Whole seconds, which Windows file times hold exactly.
  const fs::file_time_type source_time = std::chrono::floor<std::chrono::seconds>(
      fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  const InstallCase cases[] = {
      {"absent folder", Target::absent, true, std::string(kCopied), true},
      {"empty folder", Target::empty_folder, true, std::string(kCopied), true},
      {"already installed", Target::installed, true, "Kestrune is ready!\n", true},
      {"source missing", Target::absent, false, std::string(kSourceMissing), false},
      {"copy cut short", Target::interrupted, true, std::string(kCopied), true},
      {"zero-filled exiftool.exe", Target::zero_filled, true, std::string(kCopied), true},
  };
  const fs::path runtime = perl_runtime(WINDOWS_EXIFTOOL);
  for (const InstallCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(target);
    fs::remove_all(source);
    if (c.target == Target::empty_folder) fs::create_directory(target);
    if (c.target != Target::absent && c.target != Target::empty_folder)
      fs::copy(WINDOWS_EXIFTOOL, target, fs::copy_options::recursive);
    if (c.target == Target::zero_filled) {
      const std::uintmax_t size = fs::file_size(target / "exiftool.exe");
      std::ofstream(target / "exiftool.exe", std::ios::binary | std::ios::trunc).close();
      fs::resize_file(target / "exiftool.exe", size);
    }
    if (c.target == Target::interrupted) {
      fs::remove(target / "exiftool.exe");
      fs::resize_file(target / runtime, fs::file_size(target / runtime) / 2);
    }
    if (c.download_has_exiftool) {
      fs::copy(WINDOWS_EXIFTOOL, source, fs::copy_options::recursive);
      // An old, read-only exiftool.exe: both must carry over to the copy.
      fs::last_write_time(source / "exiftool.exe", source_time);
      fs::permissions(source / "exiftool.exe",
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }

    ProgramOptions options;
    options.input = "\n";
    options.working_folder = download_;
    options.timeout = std::chrono::seconds(120);
    ProgramRun result = prefix_.run(KESTRUNE_INSTALL_EXE, {}, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, with_crlf(std::string(kOpening) + c.output));

    EXPECT_TRUE(fs::is_directory(target));
    if (!c.placed) {
      EXPECT_TRUE(fs::is_empty(target));
      continue;
    }
    EXPECT_TRUE(fs::is_directory(target / "exiftool_files" / "lib"));
    EXPECT_EQ(fs::file_size(target / runtime), fs::file_size(source / runtime));
    EXPECT_EQ(read_file(target / "exiftool.exe"), read_file(source / "exiftool.exe"));
    if (c.target != Target::installed) {
      EXPECT_EQ(fs::last_write_time(target / "exiftool.exe"), source_time);
      EXPECT_FALSE(writable(target / "exiftool.exe"));
    }
    // The placed ExifTool runs: its Perl runtime came along.
    ProgramRun version = prefix_.run(target / "exiftool.exe", {"-ver"}, {});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.output.starts_with("13.")) << version.output;
  }
  fs::remove_all(target);
}

// A download whose Perl runtime is damaged is copied whole, byte for byte, yet its ExifTool does
// not run: the setup must not call it ready, neither when it copies it nor when it finds it
// there already; without the download beside it, the words name the copy in C:\exiftool.
TEST_F(WineInstall, ADamagedDownloadIsNeverCalledReady) {
  const fs::path target = prefix_.drive_c() / "exiftool";
  const fs::path source = download_ / "exiftool";
  fs::remove_all(target);
  fs::copy(WINDOWS_EXIFTOOL, source, fs::copy_options::recursive);
  damage_perl_runtime(source);
  for (const char* what : {"copied", "already there", "no download"}) {
    SCOPED_TRACE(what);
    const bool download = std::string(what) != "no download";
    if (!download) fs::remove_all(source);
    ProgramOptions options;
    options.input = "\n";
    options.working_folder = download_;
    options.timeout = std::chrono::seconds(180);
    ProgramRun result = prefix_.run(KESTRUNE_INSTALL_EXE, {}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output.find("Kestrune is ready!"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("ExifTool does not run from C:\\exiftool\\exiftool.exe ("),
              std::string::npos)
        << result.output;
    EXPECT_TRUE(result.output.ends_with(with_crlf(
        std::string("), so the ExifTool in ") + (download ? "the download" : "C:\\exiftool") +
        " looks damaged. Kestrune is not ready yet: download Kestrune again, unpack it and run "
        "the new download's kestrune_install.\nEnter To Exit")))
        << result.output;
  }
  fs::remove_all(target);
}

// "Run as administrator" starts the setup in C:\Windows\System32: the download beside the setup
// is found all the same.
TEST_F(WineInstall, FindsTheDownloadBesideItselfWhenStartedElsewhere) {
  const fs::path target = prefix_.drive_c() / "exiftool";
  fs::remove_all(target);
  fs::copy(WINDOWS_EXIFTOOL, download_ / "exiftool", fs::copy_options::recursive);
  fs::copy_file(KESTRUNE_INSTALL_EXE, download_ / "kestrune_install.exe");
  ProgramOptions options;
  options.input = "\n";
  options.working_folder = prefix_.drive_c() / "windows" / "system32";
  options.timeout = std::chrono::seconds(120);
  ProgramRun result = prefix_.run(download_ / "kestrune_install.exe", {}, options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, with_crlf(std::string(kOpening) + std::string(kCopied)));
  EXPECT_EQ(read_file(target / "exiftool.exe"), read_file(download_ / "exiftool" / "exiftool.exe"));
  // Where neither folder has it, the message stays as it was.
  fs::remove_all(target);
  fs::remove_all(download_ / "exiftool");
  result = prefix_.run(download_ / "kestrune_install.exe", {}, options);
  EXPECT_EQ(result.output, with_crlf(std::string(kOpening) + std::string(kSourceMissing)));
  fs::remove_all(target);
}

// A file taken out of the download, or cut short: the setup names it, says that the download is
// damaged and what to do, copies nothing and never says ready, also where C:\exiftool already
// holds the same damage (whose exiftool -ver runs all the same, as it loads only Perl's core).
TEST_F(WineInstall, ADamagedDownloadIsNamedAndNotCopiedFrom) {
  const fs::path target = prefix_.drive_c() / "exiftool";
  const fs::path source = download_ / "exiftool";
  const std::string whole_size =
      std::to_string(fs::file_size(fs::path(WINDOWS_EXIFTOOL) / kQuickTime));
  for (const bool installed_alike : {false, true}) {
    for (const Damage damage : {Damage::deleted, Damage::truncated}) {
      SCOPED_TRACE(std::string(damage == Damage::deleted ? "deleted" : "truncated") +
                   (installed_alike ? ", installed alike" : ""));
      fs::remove_all(target);
      fs::remove_all(source);
      release_download(download_);
      damage_quicktime(source, damage);
      if (installed_alike) {
        fs::copy(WINDOWS_EXIFTOOL, target, fs::copy_options::recursive);
        damage_quicktime(target, damage);
      }
      ProgramOptions options;
      options.input = "\n";
      options.working_folder = download_;
      options.timeout = std::chrono::seconds(120);
      const ProgramRun result = prefix_.run(KESTRUNE_INSTALL_EXE, {}, options);
      EXPECT_EQ(result.status, 1);
      const std::string problem = damage == Damage::deleted
                                      ? "is missing"
                                      : "has 1000 bytes where the release has " + whole_size;
      EXPECT_EQ(result.output,
                with_crlf(std::string(kOpening) +
                          "The ExifTool in the download is damaged, so nothing was copied to "
                          "C:\\exiftool:\n  " +
                          windows_path(source / kQuickTime) + " " + problem + "\n" +
                          std::string(kDownloadAgain)));
      if (installed_alike) {
        EXPECT_EQ(fs::exists(target / kQuickTime), damage == Damage::truncated);
      } else {
        // Not even the folder is made.
        EXPECT_FALSE(fs::exists(target));
      }
    }
  }
  fs::remove_all(target);
}

// Started by its full path from C:\, where the working folder's exiftool is C:\exiftool itself,
// the setup takes the download beside its program and puts back what C:\exiftool lost.
TEST_F(WineInstall, RepairsADamagedInstallationFromAnIntactDownloadStartedFromDriveC) {
  const fs::path target = prefix_.drive_c() / "exiftool";
  release_download(download_);
  fs::copy_file(KESTRUNE_INSTALL_EXE, download_ / "kestrune_install.exe");
  for (const Damage damage : {Damage::deleted, Damage::truncated}) {
    SCOPED_TRACE(damage == Damage::deleted ? "deleted" : "truncated");
    fs::remove_all(target);
    fs::copy(WINDOWS_EXIFTOOL, target, fs::copy_options::recursive);
    damage_quicktime(target, damage);
    ProgramOptions options;
    options.input = "\n";
    options.working_folder = prefix_.drive_c();
    options.timeout = std::chrono::seconds(120);
    const ProgramRun result = prefix_.run(download_ / "kestrune_install.exe", {}, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, with_crlf(std::string(kOpening) + std::string(kCopied)));
    EXPECT_TRUE(read_file(target / kQuickTime) ==
                read_file(fs::path(WINDOWS_EXIFTOOL) / kQuickTime));
  }
  fs::remove_all(target);
}

// With TEMP and TMP naming a folder that does not exist, as a cleaned-up profile can leave them,
// the setup still runs the placed ExifTool and reads its version.
TEST_F(WineInstall, NeedsNoTemporaryFolder) {
  const fs::path target = prefix_.drive_c() / "exiftool";
  fs::remove_all(target);
  release_download(download_);
  // Wine sets both from the registry as a program starts; the command prompt sets them after.
  // (Wine quotes an argument with quotes in it once more, so the program's path goes bare.)
  ProgramOptions options;
  options.input = "\n";
  options.working_folder = download_;
  options.timeout = std::chrono::seconds(120);
  const ProgramRun result =
      prefix_.run("cmd",
                  {"/c", "set TEMP=C:\\no such folder&& set TMP=C:\\no such folder&& " +
                             windows_path(KESTRUNE_INSTALL_EXE)},
                  options);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.output, with_crlf(std::string(kOpening) + std::string(kCopied)));
  EXPECT_TRUE(read_file(target / kQuickTime) == read_file(fs::path(WINDOWS_EXIFTOOL) / kQuickTime));
  fs::remove_all(target);
}

}  // namespace
