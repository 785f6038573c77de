#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "clip_file.h"
#include "fuzz_check.h"
#include "timecode.h"

// The fuzz input as the list builder's readers take it.

// One of the eight rates, chosen by a byte of the input.
inline const FrameRate& fuzz_rate(std::uint8_t byte) {
  constexpr std::string_view kRates[] = {"23.98", "24", "25", "29.97", "30", "50", "59.94", "60"};
  return *frame_rate(kRates[byte % 8]);
}

// The input as a clip's bytes, for a reader of a clip's file; a read past the input is a finding.
inline ClipBytes fuzz_clip(const std::uint8_t* data, std::size_t size) {
  return {size, [data, size](std::uint64_t offset, std::span<std::uint8_t> into) {
            fuzz_check(offset <= size && into.size() <= size - offset,
                       "nothing is read past the input");
            std::memcpy(into.data(), data + offset, into.size());
            return true;
          }};
}
