#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A file that the walk found.
struct FoundFile {
  // The path by which the system reaches it, in the form long_path gives (long_path.h): open
  // the file and hand it on by this one.
  std::filesystem::path path;
  // Its path below the walked folder, as the user is shown it, and its name.
  std::filesystem::path relative;
  std::filesystem::path name;
  // The names of the files in its folder, itself among them, in the walk's order: shared by
  // every file of the folder, and kept only while one of them is.
  std::shared_ptr<const std::vector<std::filesystem::path>> beside = nullptr;
};

// A folder that the walk could not enter or list, in the user's form of the path, and the
// system's reason.
struct UnreadFolder {
  std::filesystem::path path;
  std::string reason;
};

// Entries that the walk passed over, as the user is shown them below the walked folder: the
// first few of each kind by name, and how many there were.
struct PassedOver {
  static constexpr std::size_t kNamed = 8;
  std::vector<std::filesystem::path> links;  // links to folders, not followed
  std::size_t link_count = 0;
  std::vector<std::filesystem::path> others;  // neither file nor folder: a FIFO, a device
  std::size_t other_count = 0;
};

// Every file below a folder, one at a time, top-down: a folder's files first, then each
// subfolder in turn, each in name order (name_order.h) whatever order the file system lists them
// in. It holds the listings of the folders on its way down, never the files it gave, so that
// its memory does not grow with their number. Links to folders are not followed; a folder that
// cannot be entered or listed is named in `unread`. A path that names no folder gives no file.
class FolderWalk {
 public:
  // `entering`, where given, is told each folder just before it is listed, by its path below
  // `folder` (empty for `folder` itself), so that a folder that never lists can be named.
  explicit FolderWalk(const std::filesystem::path& folder,
                      std::function<void(const std::filesystem::path&)> entering = {});

  // The next file, or nothing at the end of the walk.
  std::optional<FoundFile> next();

  // What the walk has met so far.
  const std::vector<UnreadFolder>& unread() const { return unread_; }
  const PassedOver& passed_over() const { return passed_over_; }

 private:
  // A folder on the way down: its files and its subfolders, and how many of each were taken.
  struct Level {
    std::filesystem::path folder, relative;
    std::shared_ptr<const std::vector<std::filesystem::path>> files;
    std::vector<std::filesystem::path> folders;
    std::size_t next_file = 0, next_folder = 0;
  };
  void enter(const std::filesystem::path& folder, const std::filesystem::path& relative);

  std::filesystem::path shown_;
  std::function<void(const std::filesystem::path&)> entering_;
  std::vector<Level> levels_;
  std::vector<UnreadFolder> unread_;
  PassedOver passed_over_;
};
