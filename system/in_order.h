#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A list of items worked on side by side, a few at a time, each on a thread of its own, and their
// results taken one by one on the calling thread in the list's order.

// Does `work(i)` for every i below `count`, on up to `threads` threads at once, and hands each
// result to `take(i, result)` on the calling thread in the order of i, as soon as every earlier
// one has been taken. Work begins at most `ahead` items past the oldest result not yet taken
// (`ahead` >= `threads`), so that the results waiting are few for any count. `take` gives false
// to stop: no more work begins, `stop` is called so that the work under way ends soon, and the
// call gives false once every thread has ended. A thread ends only after its last work is done.
template <typename Result>
bool run_in_order(std::size_t count, std::size_t threads, std::size_t ahead,
                  const std::function<Result(std::size_t)>& work,
                  const std::function<bool(std::size_t, Result&)>& take,
                  const std::function<void()>& stop) {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<Result>> done(ahead);  // item i waits at i % ahead
  std::size_t next_work = 0, next_take = 0;
  bool stopping = false;
  auto worker = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock,
                   [&] { return stopping || next_work >= count || next_work < next_take + ahead; });
      if (stopping || next_work >= count) return;
      const std::size_t i = next_work++;
      lock.unlock();
      Result result = work(i);
      lock.lock();
      done[i % ahead] = std::move(result);
      changed.notify_all();
    }
  };
  std::vector<std::thread> pool;
  for (std::size_t t = 0; t < std::min(threads, count); ++t) pool.emplace_back(worker);
  bool finished = true;
  for (std::size_t i = 0; i < count && finished; ++i) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return done[i % ahead].has_value(); });
    Result result = std::move(*done[i % ahead]);
    done[i % ahead].reset();
    lock.unlock();
    finished = take(i, result);
    lock.lock();
    if (finished) ++next_take;
    stopping = !finished;
    changed.notify_all();
  }
  if (!finished) stop();
  for (std::thread& thread : pool) thread.join();
  return finished;
}
