#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A table from names to small numbers in 12 bytes a slot, for the lines after the walk to know
// what they met before without keeping every name: each name is kept as a 64-bit hash, so two
// names of one hash count as one, a chance of about one in 10^9 among 100,000 names.
struct HashIndex {
  // Open addressing, a power of two of slots, at most 7/8 of them used: a look that goes a few
  // slots on costs nothing beside a clip's ExifTool. 0 is no name's hash.
  std::vector<std::uint64_t> hashes;
  std::vector<std::uint32_t> values;
  std::size_t used = 0;
};

// The 64-bit hash under which `name` is kept.
std::uint64_t name_hash(std::string_view name);

// A name's value in the table, and whether the name is new to it.
struct HashValue {
  std::uint32_t& value;
  bool added;
};

// The value kept for `hash`, `value` where the hash is new to the table.
HashValue hash_value(HashIndex& index, std::uint64_t hash, std::uint32_t value);
