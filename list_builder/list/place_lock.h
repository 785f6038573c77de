#pragma once

#include <expected>
#include <filesystem>
#include <string>

// The lock that every run takes on the folder of the list to look at what stands at the list's
// place and to put its own list there, and to clear up after killed runs: while one run holds
// it, no other can put a list in between its look and its rename.
class PlaceLock {
 public:
  // Takes the lock, waiting while another run holds it (moments, as a run holds it only to
  // rename), up to a bound. An error that names no path but the lock's reads as a reason
  // ("because ...").
  static std::expected<PlaceLock, std::string> take(const std::filesystem::path& folder);
  PlaceLock(PlaceLock&& other) noexcept;
  PlaceLock& operator=(PlaceLock&&) = delete;
  ~PlaceLock();

  // Forces the folder's entries, a rename into it, to the disk.
  std::expected<void, std::string> sync_folder();

 private:
  PlaceLock() = default;
  std::filesystem::path folder_;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};
