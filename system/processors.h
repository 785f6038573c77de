#pragma once

#include <cstddef>

// The number of logical processors that this process may run on, as its affinity allows, from 1
// to `most`.
std::size_t usable_processors(std::size_t most);
