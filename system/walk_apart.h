#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "walk.h"
#ifndef _WIN32
#include "walk_stream.h"
#endif

// Why a walk gave no more files before its end: the folder it was listing, as the user is shown
// it, did not answer within the limit, or the walk itself ended (`reason`: how).
struct WalkFault {
  std::filesystem::path folder;
  bool timed_out = false;
  std::string reason;
};

// FolderWalk where a listing or a look at a file that never returns, as on a share that stopped
// answering, cannot hold the run. On POSIX the walk is made by a process of its own, started
// here, while the run has no other thread: it holds none of the run's files, is ended with the
// run (stop_signals.h), and runs only a little ahead of the files taken, so that memory stays
// flat. On Windows it is made by a thread of its own, as far ahead, left to itself once it is
// late or the run stops, and counted among the reads held until it returns.
class FolderWalkApart {
 public:
  // Starts the walk of `folder`; from then on each wait for the walk lasts at most `limit`.
  FolderWalkApart(const std::filesystem::path& folder, std::chrono::milliseconds limit);
  FolderWalkApart(const FolderWalkApart&) = delete;
  FolderWalkApart& operator=(const FolderWalkApart&) = delete;
  ~FolderWalkApart();

  // The next file, or nothing at the end of the walk or where it failed (fault).
  std::optional<FoundFile> next();

  // What the walk has met, once it has ended.
  const std::vector<UnreadFolder>& unread() const;
  const PassedOver& passed_over() const;
  // Why the walk gave no more files before its end; nothing where it ended whole.
  const std::optional<WalkFault>& fault() const { return fault_; }

 private:
  std::optional<WalkFault> fault_;
#ifdef _WIN32
  // Shared with the walking thread, which may outlive the walk.
  struct Walking;
  std::shared_ptr<Walking> walking_;
  std::chrono::milliseconds limit_;
  std::vector<UnreadFolder> unread_;
  PassedOver passed_over_;
#else
  // Waits, within the limit, for more of the stream; false where it comes no more (fault_).
  bool receive();
  // Reaps the walking process, ending it first where `end` is true; one that does not die is
  // left behind. Gives how it ended.
  std::string finish(bool end);

  WalkStreamReader stream_;
  std::chrono::milliseconds limit_;
  int pid_ = -1;
  int output_ = -1;
  int stop_slot_ = -1;
#endif
};

// Whether `path`, in the form long_path gives, is a folder (or a link to one), where a look that
// never returns cannot hold the run: asked of a process of its own on POSIX, as FolderWalkApart
// does, while the run has no other thread; nothing where it has not answered within `limit`,
// or the run stops. On Windows the run looks itself.
std::optional<bool> is_folder_within(const std::filesystem::path& path,
                                     std::chrono::milliseconds limit);
