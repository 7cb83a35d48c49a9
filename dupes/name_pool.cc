/*
 * Copies names into blocks that are never resized, so earlier views hold.
 */
#include "dupes/name_pool.h"

#include <algorithm>
#include <cstring>

std::string_view NamePool::Add(std::string_view name) {
  if (name.empty()) return {};
  if (capacity_ - used_ < name.size()) {
    // A name above 65536 bytes gets a block of exactly its size.
    capacity_ = std::max(kBlockSize, name.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(capacity_));
    used_ = 0;
  }
  char* copy = blocks_.back().get() + used_;
  std::memcpy(copy, name.data(), name.size());
  used_ += name.size();
  return std::string_view(copy, name.size());
}
