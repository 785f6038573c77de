#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "processors.h"

std::size_t usable_processors(std::size_t most) {
  // The process's affinity mask covers its own processor group; where it cannot be read, every
  // active processor counts.
  DWORD_PTR process = 0, system = 0;
  std::size_t count = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
    count = static_cast<std::size_t>(std::popcount(static_cast<std::uint64_t>(process)));
  if (count == 0) count = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  return std::clamp<std::size_t>(count, 1, most);
}
