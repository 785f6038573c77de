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
// there already.
TEST_F(WineInstall, ADamagedDownloadIsNeverCalledReady) {
  const fs::path target = prefix_.drive_c() / "exiftool";
  const fs::path source = download_ / "exiftool";
  fs::remove_all(target);
  fs::copy(WINDOWS_EXIFTOOL, source, fs::copy_options::recursive);
  damage_perl_runtime(source);
  for (const char* what : {"copied", "already there"}) {
    SCOPED_TRACE(what);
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
        "), so the ExifTool in the download looks damaged. Kestrune is not ready yet: download "
        "Kestrune again, unpack it and run the new download's kestrune_install.\nEnter To Exit")))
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

}  // namespace
