// A set of names for exact lookups, byte for byte: the names end to end in a
// NameList, and an open table of their places with part of each one's hash,
// so that a million names cost their bytes and 16 bytes or less each, and no
// allocation of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dupes/name_list.h"

class NameSet {
 public:
  // Adds `name`; one already there is not added again.
  void Insert(std::string_view name);

  bool Contains(std::string_view name) const;

  size_t size() const { return count_; }

 private:
  // A slot holds a name's place in the list (high half) and its hash (low
  // half); 0 is a free slot.
  static uint64_t Slot(uint32_t place, uint32_t hash) { return (uint64_t{place} + 1) << 32 | hash; }
  static uint32_t PlaceOf(uint64_t slot) { return static_cast<uint32_t>((slot >> 32) - 1); }
  static uint32_t HashOf(uint64_t slot) { return static_cast<uint32_t>(slot); }
  static uint32_t Hash(std::string_view name);

  // The slot that holds `name`, or the free slot where it would go.
  size_t Find(std::string_view name, uint32_t hash) const;
  void Grow();

  NameList names_;
  std::vector<uint64_t> slots_;  // a power of two of them, at most half taken
  size_t count_ = 0;
};
