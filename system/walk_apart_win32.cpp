#include "folder_entries.h"
#include "walk_apart.h"

// The walk stays the run's own here: a listing that never returns still holds the run.
FolderWalkApart::FolderWalkApart(const std::filesystem::path& folder, std::chrono::milliseconds)
    : walk_(folder) {}

FolderWalkApart::~FolderWalkApart() = default;

std::optional<FoundFile> FolderWalkApart::next() {
  return walk_.next();
}

const std::vector<UnreadFolder>& FolderWalkApart::unread() const {
  return walk_.unread();
}

const PassedOver& FolderWalkApart::passed_over() const {
  return walk_.passed_over();
}

std::optional<bool> is_folder_within(const std::filesystem::path& path, std::chrono::milliseconds) {
  return is_folder(path);
}
