#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What stands at a path, the path's last part never followed if it is a link.
enum class EntryKind { none, regular, folder, link, fifo, device, socket, other };

// The kind of entry at `path`, or the system's reason when it cannot be looked at.
std::expected<EntryKind, std::string> entry_kind(const std::filesystem::path& path);

// What stands at a path, that is not a list, in the user's words: "a folder", "a symbolic link".
std::string entry_kind_text(EntryKind kind);

// The error for something other than a regular file at `path`: "<path>: a folder is in the
// way there", and the test for such an error.
std::string in_the_way(const std::filesystem::path& path, EntryKind kind);
bool names_what_is_in_the_way(std::string_view error);

// When and how a regular file was last put at its path: a file put there since differs.
struct FileStamp {
  std::uint64_t id = 0;  // the file's number on its volume, or its creation time
  std::int64_t modified = 0;
  std::uint64_t size = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

// The number of this process, which makes this run's file names its own.
std::uint64_t process_number();

// A file that this run created and holds for as long as it is open: made new (never over
// anything, never through a link) and locked, so that another run never takes it for what a
// killed run left behind. Closing it does not remove it.
class ExclusiveFile {
 public:
  // Makes the file and locks it; when something stands at its path already, the error names
  // what it is. A file whose lock cannot be taken is never used.
  static std::expected<ExclusiveFile, std::string> create(const std::filesystem::path& path);
  // Opens and locks a regular file that a run left behind, when no running run holds it.
  static std::optional<ExclusiveFile> take_if_abandoned(const std::filesystem::path& path);
  ExclusiveFile(ExclusiveFile&& other) noexcept;
  ExclusiveFile& operator=(ExclusiveFile&& other) noexcept;
  ~ExclusiveFile();

  const std::filesystem::path& path() const { return path_; }
  // Adds bytes at the end.
  std::expected<void, std::string> append(std::string_view bytes);
  // Reads up to `size` bytes from `offset` on; 0 at the end.
  std::expected<std::size_t, std::string> read_at(std::uint64_t offset, char* buffer,
                                                  std::size_t size);
  // Forces the file's bytes to the disk.
  std::expected<void, std::string> sync();
  // Forces the file's bytes to the disk and closes it, both checked; after that it can only be
  // renamed or removed.
  std::expected<void, std::string> sync_and_close();
  // Renames the file to `target`, replacing what is there only when `replace`. The error is
  // empty when `target` exists and may not be replaced.
  std::expected<void, std::string> rename_to(const std::filesystem::path& target, bool replace);
  // Removes the file and closes it.
  void remove();

 private:
  ExclusiveFile() = default;
  void close();

  std::filesystem::path path_;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  int stop_slot_ = -1;  // removed with the run if it is stopped
};
