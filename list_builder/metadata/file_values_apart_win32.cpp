#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "exiftool_reader.h"
#include "file_values.h"
#include "file_values_apart.h"
#include "stop_signals.h"
#include "test_pause.h"

// A thread may be started at any time here: nothing to ready.
void start_reading_apart() {}

bool add_file_values_within(ClipTags& tags, const std::filesystem::path& file,
                            std::span<const std::filesystem::path> more, const FrameRate& rate,
                            std::chrono::milliseconds limit) {
  const FileReads reads = file_reads(tags, file, rate);
  if (!reads.any()) return true;
  // Shared with the reading thread, which may outlive this call: a late result is dropped.
  struct Reading {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<ClipTags> tags;
  };
  auto reading = std::make_shared<Reading>();
  // Set once the thread's read has returned; until then the run counts it among the reads held.
  HANDLE returned = count_thread_read();
  std::thread([reading, tags, reads, file, more = std::vector(more.begin(), more.end()),
               returned]() mutable {
    test_only_pause("KESTRUNE_TEST_ONLY_FILE_READ_PAUSE_MS");
    read_file_values(reads, file, more, tags);
    {
      std::lock_guard lock(reading->mutex);
      reading->tags = std::move(tags);
      reading->done.notify_all();
    }
    end_thread_read(returned);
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
  file_values_unread(tags, reads, "it did not answer within " + limit_text(limit));
  return false;
}
