#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "folder_entries.h"
#include "stop_signals.h"
#include "test_pause.h"
#include "walk_apart.h"

namespace fs = std::filesystem;

namespace {

// How many files the thread may find past those taken: enough that the readers never wait for
// it on a drive that answers, few enough that memory stays flat.
constexpr std::size_t kFilesAhead = 1024;

}  // namespace

struct FolderWalkApart::Walking {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<FoundFile> files;  // found and not yet taken
  fs::path listing;             // the folder last entered, as the user is shown it
  std::uint64_t steps = 0;      // folders entered and files found: the walk still answers
  bool ended = false;           // every file has been found
  bool left = false;            // the run takes no more: the thread ends at its next file
  std::vector<UnreadFolder> unread;
  PassedOver passed_over;
};

FolderWalkApart::FolderWalkApart(const fs::path& folder, std::chrono::milliseconds limit)
    : walking_(std::make_shared<Walking>()), limit_(limit) {
  walking_->listing = folder;
  std::thread([walking = walking_, folder] {
    // Each listing of a folder is counted among the reads held until it returns: only the walk's
    // step that lists one can be held by a drive that stopped answering.
    HANDLE listing = nullptr;
    auto listed = [&] {
      end_thread_read(listing);
      listing = nullptr;
    };
    FolderWalk walk(folder, [&](const fs::path& relative) {
      if (listing == nullptr) listing = count_thread_read();
      test_only_hold("KESTRUNE_TEST_ONLY_WALK_HOLD");
      std::lock_guard lock(walking->mutex);
      walking->listing = relative.empty() ? folder : folder / relative;
      ++walking->steps;
      walking->changed.notify_all();
    });
    listed();
    for (std::optional<FoundFile> file = walk.next(); file; file = walk.next()) {
      listed();
      std::unique_lock lock(walking->mutex);
      walking->changed.wait(lock,
                            [&] { return walking->left || walking->files.size() < kFilesAhead; });
      if (walking->left) break;
      walking->files.push_back(std::move(*file));
      ++walking->steps;
      walking->changed.notify_all();
    }
    listed();
    std::lock_guard lock(walking->mutex);
    walking->unread = walk.unread();
    walking->passed_over = walk.passed_over();
    walking->ended = true;
    walking->changed.notify_all();
  }).detach();
}

FolderWalkApart::~FolderWalkApart() {
  std::lock_guard lock(walking_->mutex);
  walking_->left = true;
  walking_->changed.notify_all();
}

std::optional<FoundFile> FolderWalkApart::next() {
  if (fault_) return std::nullopt;
  std::unique_lock lock(walking_->mutex);
  std::uint64_t seen = walking_->steps;
  auto deadline = std::chrono::steady_clock::now() + limit_;
  // In short steps, so that a stop of the run is seen; the limit counts from the walk's last
  // step, so that a slow drive that keeps answering is never cut off.
  while (walking_->files.empty() && !walking_->ended) {
    if (walking_->steps != seen) {
      seen = walking_->steps;
      deadline = std::chrono::steady_clock::now() + limit_;
    }
    const bool late = std::chrono::steady_clock::now() >= deadline;
    if (late || run_is_ending()) {
      fault_ = WalkFault{walking_->listing, late, late ? "" : "was ended with the run"};
      walking_->left = true;
      walking_->changed.notify_all();
      return std::nullopt;
    }
    walking_->changed.wait_for(lock, std::chrono::milliseconds(100));
  }
  if (walking_->files.empty()) {
    unread_ = walking_->unread;
    passed_over_ = walking_->passed_over;
    return std::nullopt;
  }
  FoundFile file = std::move(walking_->files.front());
  walking_->files.pop_front();
  walking_->changed.notify_all();
  return file;
}

const std::vector<UnreadFolder>& FolderWalkApart::unread() const {
  return unread_;
}

const PassedOver& FolderWalkApart::passed_over() const {
  return passed_over_;
}

std::optional<bool> is_folder_within(const fs::path& path, std::chrono::milliseconds) {
  return is_folder(path);
}
