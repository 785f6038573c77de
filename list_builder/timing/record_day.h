#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "clip_timing.h"
#include "timecode.h"

// The record side of the list: one day from 01:00:00:00 to 24:00:00:00, on which the events are
// placed one by one in walk order, each where it touches no event placed before it. Every event
// starts on the first frame of a whole second, so the day is kept as its seconds, each free or
// taken, in a tree that finds the first free stretch long enough for an event in a few steps
// however many events the day already holds.
class RecordDay {
 public:
  explicit RecordDay(const FrameRate& rate);

  // Clip `clip_num`'s event with its record side placed: at the first whole second at or after
  // the start of the clip's home hour, ((clip_num - 1) mod 23) + 1, from which the whole event
  // touches no event placed before it and ends by 24:00:00:00; where there is none up to the
  // end of the day, the first such from 01:00:00:00. Nothing where the day has no room for it.
  std::optional<EventTimes> place(const EventTimes& event, std::int64_t clip_num);

  // The start of clip `clip_num`'s home hour: where the clip starts when its hour is free.
  Timecode home_start(std::int64_t clip_num) const;

 private:
  // A stretch of seconds in the tree: its first taken second (its end where none is), one past
  // its last taken second (its start where none is), and the frames of its longest free run.
  struct Stretch {
    std::int32_t first_taken;
    std::int32_t after_last_taken;
    std::int64_t longest_free;
  };

  // The frame index of second `second` of the day, counted from 01:00:00:00.
  std::int64_t frame_at(std::int64_t second) const;
  std::optional<std::int64_t> first_fit(std::int64_t from, std::int64_t frames);
  std::optional<std::int64_t> fit_in(std::size_t node, std::int64_t begin, std::int64_t end,
                                     std::int64_t from, std::int64_t frames, std::int64_t& run);
  std::optional<std::int64_t> fit_in_word(std::size_t word, std::int64_t from, std::int64_t frames,
                                          std::int64_t& run) const;
  void take(std::int64_t begin, std::int64_t end);
  Stretch word_stretch(std::size_t word) const;
  void pull(std::size_t node);

  const FrameRate* rate_;
  // Seconds a bit, 64 to a word, a word to a leaf of the tree; the seconds past the day are
  // taken, so that no free run reaches beyond 24:00:00:00.
  std::vector<std::uint64_t> taken_;
  std::vector<Stretch> tree_;  // node 1 is the whole day; node n's halves are 2n and 2n + 1
};
