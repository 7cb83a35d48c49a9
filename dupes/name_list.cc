#include "dupes/name_list.h"

#include <cstring>
#include <new>

void NameList::Add(std::string_view name) {
  if (name.size() > kLongestName) throw std::bad_alloc();
  const size_t size = kLengthSize + name.size();
  if (blocks_.empty() || kBlockSize - blocks_.back().used < size) {
    blocks_.push_back({std::make_unique_for_overwrite<char[]>(kBlockSize), 0});
  }
  Block& block = blocks_.back();
  char* at = block.bytes.get() + block.used;
  const auto length = static_cast<uint16_t>(name.size());
  std::memcpy(at, &length, kLengthSize);
  std::memcpy(at + kLengthSize, name.data(), name.size());
  block.used += size;
}

bool NameList::Cursor::Next(std::string_view& name) {
  if (block_ < list_.blocks_.size() && offset_ == list_.blocks_[block_].used) {
    ++block_;
    offset_ = 0;
  }
  if (block_ == list_.blocks_.size()) return false;
  const char* at = list_.blocks_[block_].bytes.get() + offset_;
  uint16_t length;
  std::memcpy(&length, at, kLengthSize);
  name = std::string_view(at + kLengthSize, length);
  offset_ += kLengthSize + length;
  return true;
}
