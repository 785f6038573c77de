/*
 * Finds each event a free place in a 23-hour record day, starting on a whole second. One bit a
 * second marks what is taken, and a binary tree over the 64-second words summarizes each node's
 * first taken second, the second after its last taken one, and its longest free run in frames.
 * place searches the tree and then calls take, which must refresh every node above a changed word
 * or later searches would read stale runs. Lengths are differences of frame_at, so seconds need
 * not hold equal numbers of frames.
 */
#include "record_day.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::int64_t kHours = 23;  // 01:00:00:00 to 24:00:00:00
constexpr std::int64_t kDaySeconds = kHours * 3600;
constexpr std::int64_t kWordSeconds = 64;
constexpr std::size_t kWords = (kDaySeconds + kWordSeconds - 1) / kWordSeconds;
// The 82800 seconds need 1294 words, rounded up to 2048 leaves so that node n always has children
// 2n and 2n + 1, with the root at 1.
constexpr std::size_t kLeaves = std::bit_ceil(kWords);

// The first bit at or after `from` that is set in `bits`, or 64.
std::int64_t next_set(std::uint64_t bits, std::int64_t from) {
  if (from >= kWordSeconds) return kWordSeconds;
  const std::uint64_t left = bits & (~std::uint64_t{0} << from);
  return left ? std::countr_zero(left) : kWordSeconds;
}

}  // namespace

// Keeps a pointer to `rate`, which must outlive this object.
RecordDay::RecordDay(const FrameRate& rate)
    : rate_(&rate), taken_(kLeaves, ~std::uint64_t{0}), tree_(2 * kLeaves) {
  // Frees only the day's words; the padding leaves stay taken, so no run extends past the day.
  std::fill_n(taken_.begin(), kWords, std::uint64_t{0});
  // The last word has 16 seconds too many, so its bits 48 to 63 start as taken.
  if (const std::int64_t past = static_cast<std::int64_t>(kWords) * kWordSeconds - kDaySeconds)
    taken_[kWords - 1] = ~std::uint64_t{0} << (kWordSeconds - past);
  for (std::size_t word = 0; word < kLeaves; ++word) tree_[kLeaves + word] = word_stretch(word);
  // Goes from high nodes to low, because pull reads both children.
  for (std::size_t node = kLeaves - 1; node >= 1; --node) pull(node);
}

std::int64_t RecordDay::frame_at(std::int64_t second) const {
  return second_start(*rate_, 3600 + second);
}

// Clips 1 to 23 get an hour each, and clip 24 returns to the first.
Timecode RecordDay::home_start(std::int64_t clip_num) const {
  return {rate_, frame_at((clip_num - 1) % kHours * 3600) + 1};
}

std::optional<EventTimes> RecordDay::place(const EventTimes& event, std::int64_t clip_num) {
  const std::int64_t frames = event.newEndTC.number - event.newStartTC.number;
  const std::int64_t home = (clip_num - 1) % kHours * 3600;
  std::optional<std::int64_t> second = first_fit(home, frames);
  // Starting again from 0 also finds a run that begins before the home hour and reaches into it.
  if (!second) second = first_fit(0, frames);
  if (!second) return std::nullopt;
  const Timecode recTCIN{rate_, frame_at(*second) + 1};
  const Timecode recTCOUT{rate_, recTCIN.number + frames};
  // The seconds the event touches, up to the one that holds its last frame.
  const Label last = label_from_frames(*rate_, recTCOUT.number - 2);
  // A partly used second is taken whole. With 10 frames from frame F, the numbers are F + 1 and F
  // + 11, and the last frame is F + 9, hence the - 2 above.
  take(*second, (last.hours - 1) * 3600 + last.minutes * 60 + last.seconds + 1);
  return EventTimes{event.newStartTC, event.newEndTC, recTCIN, recTCOUT};
}

std::optional<std::int64_t> RecordDay::first_fit(std::int64_t from, std::int64_t frames) {
  std::int64_t run = from;
  return fit_in(1, 0, static_cast<std::int64_t>(kLeaves) * kWordSeconds, from, frames, run);
}

// The first second at or after `from`, within the node's seconds [begin, end), from which
// `frames` frames are free. `run` is where the free run that reaches `begin` starts (`begin`
// where the second before it is taken), and becomes where the one that reaches `end` starts.
std::optional<std::int64_t> RecordDay::fit_in(std::size_t node, std::int64_t begin,
                                              std::int64_t end, std::int64_t from,
                                              std::int64_t frames, std::int64_t& run) {
  if (end <= from) return std::nullopt;
  const Stretch& s = tree_[node];
  if (from <= begin) {
    // The run arriving from the left starts before any run inside the node, so it is tried first.
    if (frame_at(s.first_taken) - frame_at(run) >= frames) return run;
    if (s.longest_free < frames) {
      // With nothing taken, first_taken equals `end` and the run passes through with its start
      // unchanged.
      if (s.first_taken != end) run = s.after_last_taken;
      return std::nullopt;
    }
  }
  if (node >= kLeaves) return fit_in_word(node - kLeaves, from, frames, run);
  const std::int64_t middle = begin + (end - begin) / 2;
  // Left first gives the earliest fit and brings `run` up to the middle for the right half.
  if (auto found = fit_in(2 * node, begin, middle, from, frames, run)) return found;
  return fit_in(2 * node + 1, middle, end, from, frames, run);
}

std::optional<std::int64_t> RecordDay::fit_in_word(std::size_t word, std::int64_t from,
                                                   std::int64_t frames, std::int64_t& run) const {
  const std::int64_t begin = static_cast<std::int64_t>(word) * kWordSeconds;
  std::uint64_t bits = taken_[word];
  // Seconds before `from` count as taken here.
  if (from > begin) bits |= ~(~std::uint64_t{0} << (from - begin));
  for (std::int64_t at = 0; at < kWordSeconds;) {
    const std::int64_t free = next_set(~bits, at);
    if (free == kWordSeconds) {
      run = begin + kWordSeconds;
      return std::nullopt;
    }
    // A run open at bit 0 continues the one from earlier words.
    const std::int64_t start = free == 0 ? run : begin + free;
    const std::int64_t taken = next_set(bits, free);
    if (frame_at(begin + taken) - frame_at(start) >= frames) return start;
    if (taken == kWordSeconds) run = start;
    at = taken;
  }
  return std::nullopt;
}

void RecordDay::take(std::int64_t begin, std::int64_t end) {
  for (std::int64_t second = begin; second < end;) {
    const auto word = static_cast<std::size_t>(second / kWordSeconds);
    const std::int64_t from = second % kWordSeconds;
    const std::int64_t to = std::min(kWordSeconds, from + (end - second));
    // A full word has its own case because shifting by 64 is undefined. Seconds 60 to 69 become
    // bits 60 to 63 of one word and 0 to 5 of the next.
    const std::uint64_t ones =
        to - from == kWordSeconds ? ~std::uint64_t{0} : ((std::uint64_t{1} << (to - from)) - 1);
    taken_[word] |= ones << from;
    tree_[kLeaves + word] = word_stretch(word);
    for (std::size_t node = (kLeaves + word) / 2; node >= 1; node /= 2) pull(node);
    second += to - from;
  }
}

// With bits 3 and 5 set, the marks are begin + 3 and begin + 6; with none set, they are the word's
// end and its begin.
RecordDay::Stretch RecordDay::word_stretch(std::size_t word) const {
  const std::int64_t begin = static_cast<std::int64_t>(word) * kWordSeconds;
  const std::uint64_t bits = taken_[word];
  Stretch s{static_cast<std::int32_t>(begin + next_set(bits, 0)),
            static_cast<std::int32_t>(bits ? begin + kWordSeconds - std::countl_zero(bits) : begin),
            0};
  for (std::int64_t at = 0; at < kWordSeconds;) {
    const std::int64_t free = next_set(~bits, at);
    if (free == kWordSeconds) break;
    const std::int64_t taken = next_set(bits, free);
    s.longest_free = std::max(s.longest_free, frame_at(begin + taken) - frame_at(begin + free));
    at = taken;
  }
  return s;
}

void RecordDay::pull(std::size_t node) {
  // The node's halves meet at the middle of its seconds.
  const int depth = std::bit_width(node) - 1;
  // For node 3, depth is 1, span 65536 and middle 98304.
  const std::int64_t span = static_cast<std::int64_t>(kLeaves >> depth) * kWordSeconds;
  const std::int64_t middle =
      static_cast<std::int64_t>(node - (std::size_t{1} << depth)) * span + span / 2;
  const Stretch& left = tree_[2 * node];
  const Stretch& right = tree_[2 * node + 1];
  // A mark equal to the middle means that half has nothing taken, so the other half's mark is
  // used. The third candidate for the longest run is the one crossing the middle.
  tree_[node] = {left.first_taken != middle ? left.first_taken : right.first_taken,
                 right.after_last_taken != middle ? right.after_last_taken : left.after_last_taken,
                 std::max({left.longest_free, right.longest_free,
                           frame_at(right.first_taken) - frame_at(left.after_last_taken)})};
}
