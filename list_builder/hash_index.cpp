/*
 * Keeps hashes and their values in two parallel arrays with linear probing, where each lookup
 * first makes room, then finds the slot, and fills it only if it is empty.
 */
#include "hash_index.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The slot of `hash`, or the empty one where it would stand.
std::size_t slot_of(const std::vector<std::uint64_t>& hashes, std::uint64_t hash) {
  const std::size_t mask = hashes.size() - 1;
  // Ends only because make_room leaves at least one slot empty.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask)
    if (hashes[i] == 0 || hashes[i] == hash) return i;
}

// Makes room for one more name, doubling the slots once 7/8 of them are used.
void make_room(HashIndex& index) {
  // An empty table fails this too (8 > 0) and gets 64 slots; those take 56 names, and the next
  // call doubles them (57 * 8 = 456 > 448).
  if ((index.used + 1) * 8 <= index.hashes.size() * 7) return;
  const std::size_t size = index.hashes.empty() ? 64 : index.hashes.size() * 2;
  std::vector<std::uint64_t> hashes(size);
  std::vector<std::uint32_t> values(size);
  for (std::size_t i = 0; i < index.hashes.size(); ++i) {
    if (index.hashes[i] == 0) continue;
    // The mask grew with the table, so a hash may belong in another slot.
    const std::size_t slot = slot_of(hashes, index.hashes[i]);
    hashes[slot] = index.hashes[i];
    values[slot] = index.values[i];
  }
  index.hashes = std::move(hashes);
  index.values = std::move(values);
}

}  // namespace

std::uint64_t name_hash(std::string_view name) {
  // A hash of 0 would read as an empty slot, so it becomes 1.
  return std::max<std::uint64_t>(std::hash<std::string_view>{}(name), 1);
}

HashValue hash_value(HashIndex& index, std::uint64_t hash, std::uint32_t value) {
  // Growing moves the values, so a reference returned earlier may dangle after this, even when the
  // hash is already kept.
  make_room(index);
  const std::size_t slot = slot_of(index.hashes, hash);
  if (index.hashes[slot] != 0) return {index.values[slot], false};
  index.hashes[slot] = hash;
  index.values[slot] = value;
  ++index.used;
  return {index.values[slot], true};
}
