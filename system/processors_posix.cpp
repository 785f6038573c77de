/*
 * Counts the processors in the affinity mask, or those online when the mask cannot be read.
 */
#include <sched.h>
#include <unistd.h>

#include <algorithm>

#include "processors.h"

std::size_t usable_processors(std::size_t most) {
  long count = 0;
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) count = CPU_COUNT(&allowed);
  if (count < 1) count = sysconf(_SC_NPROCESSORS_ONLN);
  // A failed sysconf gives -1, turned into 1 before the unsigned cast could make it huge.
  return std::clamp<std::size_t>(count < 1 ? 1 : static_cast<std::size_t>(count), 1, most);
}
