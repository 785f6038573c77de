#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A list of items worked on side by side, a few at a time, each on a thread of its own, and their
// results taken one by one on the calling thread in the list's order.

// Takes items from `next` until it gives nothing and does `work(item)` for each, on up to
// `threads` threads at once, and hands each result to `take(item, result)` on the calling thread
// in the list's order, as soon as every earlier one has been taken. `next` is called on the
// calling thread, at most `ahead` items past the oldest result not yet taken, so that the items
// held are few for a list of any length; `waiting` is called there each time the items it gave
// are handed out, before the oldest result is waited for. `take` gives false to stop: no more
// work begins, `stop` is called so that the work under way ends soon, and the call gives false
// once every thread has ended. A thread ends only after its last work is done.
template <typename Item, typename Result>
bool run_in_order(const std::function<std::optional<Item>()>& next, std::size_t threads,
                  std::size_t ahead, const std::function<Result(const Item&)>& work,
                  const std::function<bool(const Item&, Result&)>& take,
                  const std::function<void()>& waiting, const std::function<void()>& stop) {
  struct Slot {
    std::optional<Item> item;
    std::optional<Result> result;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Slot> slots(ahead);  // item i waits at i % ahead
  // Written only on the calling thread, under the lock, so that it reads them without it.
  std::size_t given = 0, taken = 0;
  bool all_given = false, stopping = false;
  std::size_t next_work = 0;
  auto worker = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stopping || all_given || next_work < given; });
      if (stopping || next_work >= given) return;
      Slot& slot = slots[next_work++ % ahead];
      lock.unlock();
      // The slot's item stays as it is until its result has been taken.
      Result result = work(*slot.item);
      lock.lock();
      slot.result = std::move(result);
      changed.notify_all();
    }
  };
  std::vector<std::thread> pool;
  for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
  bool finished = true;
  while (finished) {
    while (!all_given && given < taken + ahead) {
      std::optional<Item> item = next();
      std::lock_guard lock(mutex);
      if (item)
        slots[given++ % ahead].item = std::move(item);
      else
        all_given = true;
      changed.notify_all();
    }
    if (all_given && taken == given) break;
    waiting();
    std::unique_lock lock(mutex);
    Slot& slot = slots[taken % ahead];
    changed.wait(lock, [&] { return slot.result.has_value(); });
    Slot ready = std::move(slot);
    slot = Slot{};
    lock.unlock();
    finished = take(*ready.item, *ready.result);
    lock.lock();
    if (finished) ++taken;
    stopping = !finished;
    changed.notify_all();
  }
  if (!finished) stop();
  {
    // Threads still waiting for items that will never come.
    std::lock_guard lock(mutex);
    stopping = true;
    changed.notify_all();
  }
  for (std::thread& thread : pool) thread.join();
  return finished;
}
