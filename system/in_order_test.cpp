#include "in_order.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>

namespace {

struct Shape {
  std::size_t count, threads, ahead;
};

// A list of the numbers below `count`, given one at a time; `given` counts those it gave.
std::function<std::optional<std::size_t>()> numbers_below(std::size_t count,
                                                          std::atomic<std::size_t>& given) {
  return [count, &given]() -> std::optional<std::size_t> {
    if (given >= count) return std::nullopt;
    return given++;
  };
}

void nothing() {}

// Every item is worked once and taken once, in the list's order, and no item is taken from the
// list, nor its work begun, more than `ahead` items past the oldest result not yet taken, whatever
// the threads and the items.
TEST(RunInOrder, TakesEveryResultInOrderAndWorksNoFurtherAheadThanAllowed) {
  const Shape shapes[] = {
      {0, 4, 4},    // nothing to do
      {1, 4, 4},    // fewer items than threads
      {7, 1, 1},    // one after another
      {7, 1, 3},    // one thread, yet more than one result may wait
      {50, 3, 3},   // as many waiting as threads
      {50, 4, 9},   // more waiting than threads
      {50, 16, 16}  // the most threads a run takes
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE("count " + std::to_string(s.count) + ", threads " + std::to_string(s.threads) +
                 ", ahead " + std::to_string(s.ahead));
    std::vector<std::atomic<int>> worked(s.count);
    std::atomic<std::size_t> taken = 0;
    std::atomic<bool> too_far = false;
    std::vector<std::size_t> order;
    std::atomic<std::size_t> given = 0;
    auto list = numbers_below(s.count, given);
    bool finished = run_in_order<std::size_t, std::string>(
        [&]() -> std::optional<std::size_t> {
          if (given >= taken + s.ahead) too_far = true;
          return list();
        },
        s.threads, s.ahead,
        [&](const std::size_t& i) {
          if (i >= taken + s.ahead) too_far = true;
          ++worked[i];
          // Later items are quicker, so that they end before earlier ones.
          std::this_thread::sleep_for(std::chrono::microseconds(50 * (s.count - i)));
          return "result " + std::to_string(i);
        },
        [&](const std::size_t& i, std::string& result) {
          EXPECT_EQ(result, "result " + std::to_string(i));
          order.push_back(i);
          ++taken;
          return true;
        },
        nothing, [] { ADD_FAILURE() << "stopped though every take went on"; });
    EXPECT_TRUE(finished);
    ASSERT_EQ(order.size(), s.count);
    for (std::size_t i = 0; i < s.count; ++i) {
      EXPECT_EQ(order[i], i);
      EXPECT_EQ(worked[i], 1) << "item " << i;
    }
    EXPECT_FALSE(too_far);
  }
}

// A result that is done before an earlier one waits for it: item 1 is done for sure before
// item 0 ends, and is still taken second.
TEST(RunInOrder, ALaterResultDoneFirstWaitsForTheEarlierOne) {
  std::promise<void> second_done;
  std::shared_future<void> second = second_done.get_future().share();
  std::vector<std::size_t> order;
  std::atomic<std::size_t> given = 0;
  bool finished = run_in_order<std::size_t, int>(
      numbers_below(3, given), 2, 2,
      [&](const std::size_t& i) {
        if (i == 0) second.wait();
        if (i == 1) second_done.set_value();
        return static_cast<int>(i);
      },
      [&](const std::size_t& i, int& result) {
        EXPECT_EQ(result, static_cast<int>(i));
        order.push_back(i);
        return true;
      },
      nothing, nothing);
  EXPECT_TRUE(finished);
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2}));
}

// A take that gives false: nothing more is taken, no work begins past what had begun, the work
// under way is told to stop (here it would not end otherwise) and has ended when the call
// returns, which gives false.
TEST(RunInOrder, ATakeThatGivesFalseStopsTheWorkUnderWay) {
  const struct {
    std::size_t count, threads, ahead, stop_at;
  } cases[] = {{10, 3, 3, 0}, {10, 2, 4, 3}, {10, 4, 4, 9}, {10, 1, 1, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE("stopped at " + std::to_string(c.stop_at) + " of threads " +
                 std::to_string(c.threads) + ", ahead " + std::to_string(c.ahead));
    std::promise<void> stop_called;
    std::shared_future<void> stopped = stop_called.get_future().share();
    std::atomic<int> running = 0, stops = 0;
    std::atomic<std::size_t> furthest = 0;
    std::atomic<bool> released_by_stop = true;
    std::vector<std::size_t> order;
    std::atomic<std::size_t> given = 0;
    bool finished = run_in_order<std::size_t, std::size_t>(
        numbers_below(c.count, given), c.threads, c.ahead,
        [&](const std::size_t& i) {
          ++running;
          for (std::size_t seen = furthest; seen < i && !furthest.compare_exchange_weak(seen, i);) {
          }
          // Work past the item that stops waits to be told to stop.
          if (i > c.stop_at &&
              stopped.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
            released_by_stop = false;
          --running;
          return i;
        },
        [&](const std::size_t& i, std::size_t&) {
          order.push_back(i);
          return i != c.stop_at;
        },
        nothing,
        [&] {
          ++stops;
          stop_called.set_value();
        });
    EXPECT_FALSE(finished);
    EXPECT_EQ(order.size(), c.stop_at + 1);
    EXPECT_EQ(order.back(), c.stop_at);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(running, 0);
    EXPECT_TRUE(released_by_stop);
    EXPECT_LT(furthest, c.stop_at + c.ahead);
  }
}

}  // namespace
