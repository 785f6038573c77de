// The setup with a release's manifest: the download is proved whole before anything is copied,
// C:\exiftool is measured against the manifest on every path, and the download is never
// ExifTool's own folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "check_exiftool.h"
#include "exiftool_manifest.h"
#include "file_digest.h"
#include "read_file.h"

namespace fs = std::filesystem;

namespace {

// The package as a release ships it; the readme beside it is not part of it.
const std::vector<std::pair<std::string, std::string>> kPackage = {
    {"exiftool.exe", "MZ exiftool 13.59 launcher"},
    {"exiftool_files/perl532.dll", "MZ perl runtime"},
    {"exiftool_files/lib/Image/ExifTool.pm", "package Image::ExifTool;"},
    {"exiftool_files/lib/Image/ExifTool/QuickTime.pm", "package Image::ExifTool::QuickTime;"},
};
const std::string kQuickTime = "exiftool_files/lib/Image/ExifTool/QuickTime.pm";

const std::string kOpening = "To set up Kestrune, I'm going to copy ExifTool to your C: drive...\n";
const std::string kCopied = "Copying ExifTool to C: Drive...\nKestrune is ready!\nEnter To Exit";
const std::string kDamaged =
    "Kestrune is not ready yet: download Kestrune again, unpack it with \"Extract All...\" and "
    "run the new download's kestrune_install. If an antivirus program took a file away, tell it "
    "to allow that file first.\nEnter To Exit";

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The manifest a release would carry of `package`.
std::string manifest_of(const std::vector<std::pair<std::string, std::string>>& package) {
  std::string text = std::string(kManifestHeader) + "\n";
  const fs::path scratch =
      fs::temp_directory_path() / ("kestrune_manifest_" + std::to_string(::getpid()));
  for (const auto& [path, bytes] : package) {
    write_file(scratch, bytes);
    text += digest_of(scratch)->sha256 + " " + std::to_string(bytes.size()) + " " + path + "\n";
  }
  fs::remove(scratch);
  return text;
}

void lay_out(const fs::path& folder,
             const std::vector<std::pair<std::string, std::string>>& files) {
  for (const auto& [path, bytes] : files) write_file(folder / path, bytes);
}

class CheckExiftoolManifestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kestrune_manifest_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    places_.cwd = root_ / "download";
    places_.exiflocal = root_ / "drive_c" / "exiftool";
  }
  void TearDown() override { fs::remove_all(root_); }

  void reset() {
    fs::remove_all(root_);
    fs::create_directories(places_.cwd);
    fs::create_directories(places_.exiflocal.parent_path());
  }

  // A release's download in `folder`: the package, its manifest and the readme.
  void download_into(const fs::path& folder) {
    lay_out(folder / "exiftool", kPackage);
    write_file(folder / "exiftool" / "kestrune-manifest.txt", manifest_of(kPackage));
    write_file(folder / "exiftool" / "LICENSE.txt", "licence");
  }

  std::pair<InstallEnd, std::string> run() {
    std::istringstream in("\n");
    std::ostringstream out;
    const InstallEnd end = check_exiftool(places_, in, out);
    return {end, out.str()};
  }

  fs::path root_;
  InstallPlaces places_;
};

// A file deleted from the download, or cut short, or changed, as an antivirus program or an
// unpacking that stopped leaves it: named, nothing copied, never ready; even where C:\exiftool
// holds the very same damage, which the bytes of the download could never show.
TEST_F(CheckExiftoolManifestTest, ADamagedDownloadIsNamedAndNotCopiedFrom) {
  enum class Damage { deleted, truncated, changed };
  struct Case {
    const char* what;
    Damage damage;
    bool installed_alike;  // C:\exiftool already holds the download with the same damage
    std::string problem;
  };
  const Case cases[] = {
      {"deleted", Damage::deleted, false, "is missing"},
      {"truncated", Damage::truncated, false, "has 10 bytes where the release has 35"},
      {"changed", Damage::changed, false, "holds other bytes than the release's"},
      {"deleted, installed alike", Damage::deleted, true, "is missing"},
      {"truncated, installed alike", Damage::truncated, true,
       "has 10 bytes where the release has 35"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    download_into(places_.cwd);
    const fs::path quicktime = places_.cwd / "exiftool" / kQuickTime;
    if (c.damage == Damage::deleted) fs::remove(quicktime);
    if (c.damage == Damage::truncated) fs::resize_file(quicktime, 10);
    if (c.damage == Damage::changed) write_file(quicktime, "package Image::ExifTool::QuickTimf;");
    if (c.installed_alike) {
      fs::copy(places_.cwd / "exiftool", places_.exiflocal, fs::copy_options::recursive);
    }
    bool ran = false;
    places_.try_run = [&](const fs::path&) -> std::expected<void, std::string> {
      ran = true;
      return {};
    };
    const auto [end, output] = run();
    EXPECT_EQ(end, InstallEnd::failed);
    EXPECT_EQ(exit_status(end), 1);
    EXPECT_EQ(output, kOpening +
                          "The ExifTool in the download is damaged, so nothing was copied to " +
                          places_.exiflocal.string() + ":\n  " + quicktime.string() + " " +
                          c.problem + "\n" + kDamaged);
    EXPECT_FALSE(ran);
    // Not even ExifTool's folder is made.
    EXPECT_EQ(fs::exists(places_.exiflocal), c.installed_alike);
  }
}

// C:\exiftool is measured against the manifest also when it holds an exiftool.exe: what an
// antivirus program took from it, or a file changed there, is put back from an intact
// download; a whole installation is ready, whatever happened to the download since.
TEST_F(CheckExiftoolManifestTest, RepairsTheInstallationFromAnIntactDownload) {
  struct Case {
    const char* what;
    bool quicktime_installed;
    std::string quicktime;  // its bytes in C:\exiftool, where installed
    bool download_damaged;
    std::string output;
  };
  const Case cases[] = {
      {"deleted from C:\\exiftool", false, "", false, kCopied},
      {"truncated in C:\\exiftool", true, "package", false, kCopied},
      {"whole", true, "package Image::ExifTool::QuickTime;", false, "Kestrune is ready!\n"},
      {"whole, download damaged since", true, "package Image::ExifTool::QuickTime;", true,
       "Kestrune is ready!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    download_into(places_.cwd);
    if (c.download_damaged) fs::remove(places_.cwd / "exiftool" / "exiftool_files" / "perl532.dll");
    lay_out(places_.exiflocal, kPackage);
    fs::remove(places_.exiflocal / kQuickTime);
    if (c.quicktime_installed) write_file(places_.exiflocal / kQuickTime, c.quicktime);
    const auto [end, output] = run();
    EXPECT_EQ(output, kOpening + c.output);
    EXPECT_EQ(exit_status(end), 0);
    for (const auto& [path, bytes] : kPackage)
      EXPECT_EQ(read_file(places_.exiflocal / path), bytes);
    // What the manifest does not list stays in the download.
    EXPECT_FALSE(fs::exists(places_.exiflocal / "kestrune-manifest.txt"));
    EXPECT_FALSE(fs::exists(places_.exiflocal / "LICENSE.txt"));
  }
}

// A download that lost hundreds of files names ten and counts the rest, so that the window
// still shows what to do.
TEST_F(CheckExiftoolManifestTest, NamesTenFilesAndCountsTheRest) {
  reset();
  download_into(places_.cwd);
  fs::remove_all(places_.cwd / "exiftool" / "exiftool_files");
  std::string text = manifest_of(kPackage);
  for (int i = 10; i < 20; ++i)
    text += std::string(64, 'a') + " 1 exiftool_files/lib/Image/ExifTool/M" + std::to_string(i) +
            ".pm\n";
  write_file(places_.cwd / "exiftool" / "kestrune-manifest.txt", text);
  const auto [end, output] = run();
  EXPECT_EQ(end, InstallEnd::failed);
  // In path order, which puts a folder's files before a file beside it that sorts after.
  const std::string named =
      "  " + (places_.cwd / "exiftool" / "exiftool_files").string() + "/lib/Image/ExifTool/M";
  std::string expected;
  for (int i = 10; i < 20; ++i) expected += named + std::to_string(i) + ".pm is missing\n";
  EXPECT_TRUE(output.ends_with(expected + "  and 3 more files\n" + kDamaged)) << output;
}

// A manifest that cannot be read leaves nothing proved: the download counts as damaged.
TEST_F(CheckExiftoolManifestTest, AManifestThatCannotBeReadIsADamagedDownload) {
  reset();
  download_into(places_.cwd);
  const fs::path manifest = places_.cwd / "exiftool" / "kestrune-manifest.txt";
  write_file(manifest, std::string(kManifestHeader) + "\nexiftool.exe\n");
  const auto [end, output] = run();
  EXPECT_EQ(end, InstallEnd::failed);
  EXPECT_EQ(output, kOpening +
                        "The ExifTool in the download is damaged, so nothing was copied to " +
                        places_.exiflocal.string() + ":\n  " + manifest.string() +
                        " cannot be used (line 2: it does not start with a SHA-256 in 64 "
                        "lower-case hex digits)\n" +
                        kDamaged);
  EXPECT_FALSE(fs::exists(places_.exiflocal));
}

// Started from the folder that holds ExifTool's folder (C:\ on Windows), the working folder's
// exiftool is the installation itself: it is passed over, also through a link, and the
// download beside the setup's program repairs it.
TEST_F(CheckExiftoolManifestTest, NeverTakesTheInstallationForTheDownload) {
  for (const bool through_link : {false, true}) {
    SCOPED_TRACE(through_link ? "through a link" : "as it is");
    reset();
    places_.program_folder = root_ / "Downloads" / "kestrune-0.1.0";
    download_into(places_.program_folder);
    lay_out(places_.exiflocal, kPackage);
    fs::remove(places_.exiflocal / kQuickTime);
    places_.cwd = places_.exiflocal.parent_path();
    if (through_link) {
      places_.cwd = root_ / "linked";
      fs::create_directory(places_.cwd);
      fs::create_directory_symlink(places_.exiflocal, places_.cwd / "exiftool");
    }
    const auto [end, output] = run();
    EXPECT_EQ(output, kOpening + kCopied);
    EXPECT_EQ(read_file(places_.exiflocal / kQuickTime), "package Image::ExifTool::QuickTime;");
    places_.cwd = root_ / "download";
  }
}

// What the manifest does not list goes from C:\exiftool\exiftool_files before ExifTool is run,
// each file named: an older package's Perl runtime beside the release's (exiftool.exe loads the
// first it finds), what an interrupted copy left, a read-only file, a folder of an older
// package, a link. Nothing outside that folder goes, and no link is followed out of it.
TEST_F(CheckExiftoolManifestTest, RemovesWhatTheManifestDoesNotListBeforeExifToolRuns) {
  for (const bool installed : {true, false}) {
    SCOPED_TRACE(installed ? "installed" : "copied");
    reset();
    download_into(places_.cwd);
    const fs::path outside = root_ / "outside";
    write_file(outside / "perl530.dll", "kept");
    if (installed) lay_out(places_.exiflocal, kPackage);
    const fs::path files = places_.exiflocal / "exiftool_files";
    write_file(files / "perl530.dll", "");
    write_file(files / "perl532.dll.copying", "MZ perl");
    write_file(files / "lib" / "Image" / "ExifTool" / "Old.pm", "package Old;");
    fs::permissions(files / "lib" / "Image" / "ExifTool" / "Old.pm", fs::perms::owner_read);
    write_file(files / "old_lib" / "Old.pm", "package Old;");
    fs::create_directory_symlink(outside, files / "linked_folder");
    fs::create_symlink(outside / "perl530.dll", files / "perl531.dll");
    // Beside exiftool_files, not in it: left alone.
    write_file(places_.exiflocal / "notes.txt", "the user's");
    bool perl530_there_at_run = true;
    places_.try_run = [&](const fs::path&) -> std::expected<void, std::string> {
      perl530_there_at_run = fs::exists(fs::symlink_status(files / "perl530.dll"));
      return {};
    };
    const auto [end, output] = run();
    EXPECT_EQ(exit_status(end), 0);
    EXPECT_EQ(output,
              kOpening + "Removed 5 files that this release's ExifTool does not hold from " +
                  files.string() + ", as ExifTool could take one for its own:\n  " +
                  (files / "lib/Image/ExifTool/Old.pm").string() + "\n  " +
                  (files / "old_lib/Old.pm").string() + "\n  " + (files / "perl530.dll").string() +
                  "\n  " + (files / "perl531.dll").string() + "\n  " +
                  (files / "perl532.dll.copying").string() + "\n" +
                  (installed ? "Kestrune is ready!\n" : kCopied));
    EXPECT_FALSE(perl530_there_at_run);
    for (const auto& [path, bytes] : kPackage)
      EXPECT_EQ(read_file(places_.exiflocal / path), bytes);
    EXPECT_FALSE(fs::exists(files / "old_lib"));
    EXPECT_TRUE(fs::is_symlink(files / "linked_folder"));
    EXPECT_EQ(read_file(outside / "perl530.dll"), "kept");
    EXPECT_EQ(read_file(places_.exiflocal / "notes.txt"), "the user's");
  }
}

// Many files the manifest does not list: ten are named, the rest counted.
TEST_F(CheckExiftoolManifestTest, NamesTenRemovedFilesAndCountsTheRest) {
  reset();
  download_into(places_.cwd);
  lay_out(places_.exiflocal, kPackage);
  for (int i = 10; i < 23; ++i)
    write_file(places_.exiflocal / "exiftool_files" / ("M" + std::to_string(i) + ".pm"), "");
  const auto [end, output] = run();
  EXPECT_EQ(exit_status(end), 0);
  std::string expected;
  for (int i = 10; i < 20; ++i)
    expected +=
        "  " + (places_.exiflocal / "exiftool_files").string() + "/M" + std::to_string(i) + ".pm\n";
  EXPECT_TRUE(output.ends_with(expected + "  and 3 more files\nKestrune is ready!\n")) << output;
}

}  // namespace
