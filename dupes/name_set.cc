/*
 * Hashes names into a linearly probed table whose slots point into the NameList. Insert grows the
 * table before probing, so that Find has a free slot to stop at.
 */
#include "dupes/name_set.h"

#include <functional>

uint32_t NameSet::Hash(std::string_view name) {
  const size_t hash = std::hash<std::string_view>{}(name);
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

size_t NameSet::Find(std::string_view name, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    if (slot == 0) return i;
    // Equal hashes may belong to different names, so the bytes decide.
    if (HashOf(slot) == hash && names_.At(PlaceOf(slot)) == name) return i;
  }
}

void NameSet::Grow() {
  std::vector<uint64_t> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
  const size_t mask = slots_.size() - 1;
  for (uint64_t slot : old) {
    if (slot == 0) continue;
    // The stored hash places the slot again without reading its name.
    size_t i = HashOf(slot) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void NameSet::Insert(std::string_view name) {
  // With 1024 slots, the 513th name doubles the table.
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  const uint32_t hash = Hash(name);
  const size_t i = Find(name, hash);
  if (slots_[i] != 0) return;
  slots_[i] = Slot(names_.Add(name), hash);
  ++count_;
}

bool NameSet::Contains(std::string_view name) const {
  // Find needs at least one slot.
  if (slots_.empty()) return false;
  return slots_[Find(name, Hash(name))] != 0;
}
