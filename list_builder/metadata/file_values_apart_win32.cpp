#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "exiftool_reader.h"
#include "file_values.h"
#include "file_values_apart.h"
#include "stop_signals.h"

bool add_file_values_within(ClipTags& tags, const std::filesystem::path& file,
                            const FrameRate& rate, std::chrono::milliseconds limit) {
  if (!reads_file(tags, file, rate)) return true;
  // Shared with the reading thread, which may outlive this call: a late result is dropped.
  struct Reading {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<ClipTags> tags;
  };
  auto reading = std::make_shared<Reading>();
  // The rate is a row of the table of rates, which lives as long as the program.
  std::thread([reading, tags, file, rate = &rate]() mutable {
    add_file_values(tags, file, *rate);
    std::lock_guard lock(reading->mutex);
    reading->tags = std::move(tags);
    reading->done.notify_all();
  }).detach();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::unique_lock lock(reading->mutex);
  // In short steps, so that a stop of the run is seen.
  while (!reading->tags && !run_is_ending() && std::chrono::steady_clock::now() < deadline)
    reading->done.wait_for(lock, std::chrono::milliseconds(100));
  if (reading->tags) {
    tags = std::move(*reading->tags);
    return true;
  }
  file_values_unread(tags, file, rate, "it did not answer within " + limit_text(limit));
  return false;
}
