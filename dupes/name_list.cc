/*
 * Stores names as length-prefixed records in blocks that never move, so views outlast later
 * additions. Add packs block index and offset into one place, which At splits again. Cursor steps
 * by the stored lengths.
 */
#include "dupes/name_list.h"

#include <cstring>
#include <new>

namespace {

std::string_view NameAt(const char* at) {
  uint16_t length;
  // Records start at any byte, odd ones too, so the length is copied out.
  std::memcpy(&length, at, sizeof length);
  return std::string_view(at + sizeof length, length);
}

}  // namespace

uint32_t NameList::Add(std::string_view name) {
  if (name.size() > kLongestName) throw std::bad_alloc();
  const size_t size = kLengthSize + name.size();
  if (blocks_.empty() || kBlockSize - blocks_.back().used < size) {
    if (blocks_.size() == size_t{1} << (32 - kBlockBits)) throw std::bad_alloc();
    blocks_.push_back({std::make_unique_for_overwrite<char[]>(kBlockSize), 0});
  }
  Block& block = blocks_.back();
  // Block 2 at offset 5 gives 0x20005; the limit of 65536 blocks keeps the index within the high
  // half.
  const auto place = static_cast<uint32_t>(((blocks_.size() - 1) << kBlockBits) | block.used);
  char* at = block.bytes.get() + block.used;
  const auto length = static_cast<uint16_t>(name.size());
  std::memcpy(at, &length, kLengthSize);
  std::memcpy(at + kLengthSize, name.data(), name.size());
  block.used += size;
  return place;
}

std::string_view NameList::At(uint32_t place) const {
  return NameAt(blocks_[place >> kBlockBits].bytes.get() + (place & (kBlockSize - 1)));
}

bool NameList::Cursor::Next(std::string_view& name) {
  // A block may end in unused room, so `used` marks its end.
  if (block_ < list_.blocks_.size() && offset_ == list_.blocks_[block_].used) {
    ++block_;
    offset_ = 0;
  }
  if (block_ == list_.blocks_.size()) return false;
  name = NameAt(list_.blocks_[block_].bytes.get() + offset_);
  offset_ += kLengthSize + name.size();
  return true;
}
