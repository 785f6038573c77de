#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "walk.h"

// A folder's walk told as a stream of bytes, by the process that walks it to the run that reads
// its files, so that a listing that never returns holds only that process. The stream says each
// folder as it is entered, before it is listed, then the folder's files, and at its end the
// folders that could not be read and what was passed over; an end of its own marks it whole.

// Walks `folder` as FolderWalk does and gives the stream, a piece at a time, to `send`, which
// gives false where the run no longer takes it; `entering` is told each folder's path below
// `folder` before it is listed.
void send_walk(const std::filesystem::path& folder,
               const std::function<bool(std::string_view)>& send,
               const std::function<void(const std::filesystem::path&)>& entering = {});

// The run's side of the stream: the bytes in, the files out, as FolderWalk would give them.
class WalkStreamReader {
 public:
  // `folder` is the walked folder as the user is shown it.
  explicit WalkStreamReader(const std::filesystem::path& folder);

  // Takes more of the stream.
  void add(std::string_view bytes);
  // The next file the stream has told, or nothing where it must tell more first, or has ended.
  std::optional<FoundFile> next();

  // True once the whole walk has been told; true for `damaged` once the bytes are no walk's.
  bool ended() const { return ended_; }
  bool damaged() const { return damaged_; }
  // The folder last entered, as the user is shown it: the one being listed while the stream
  // tells nothing more.
  const std::filesystem::path& listing() const { return listing_; }
  const std::vector<UnreadFolder>& unread() const { return unread_; }
  const PassedOver& passed_over() const { return passed_over_; }

 private:
  // Takes one whole message from what was added; false where none is whole yet.
  bool take_message();

  std::filesystem::path shown_, listing_;
  std::string buffer_;
  std::size_t taken_ = 0;  // the bytes at the start of buffer_ already taken
  // The folder whose files are told, its names while they are told, and once they all are.
  std::filesystem::path folder_, relative_;
  std::shared_ptr<std::vector<std::filesystem::path>> telling_;
  std::shared_ptr<const std::vector<std::filesystem::path>> files_;
  std::size_t next_file_ = 0;
  std::vector<UnreadFolder> unread_;
  PassedOver passed_over_;
  bool ended_ = false, damaged_ = false;
};
