// The names of a listing, kept in their order end to end in large blocks,
// each after its length: a listing of a million names costs little more than
// their bytes, with nothing held per name beside them. A place in the list
// takes 32 bits, which is enough for 4 GiB of names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class NameList {
 public:
  // Names are at most this long (a host name is far shorter); a longer one
  // is refused as storage that ran out (std::bad_alloc).
  static constexpr size_t kLongestName = (1 << 16) - 2;

  // Adds `name` at the end; gives its place, for At.
  uint32_t Add(std::string_view name);

  // The name added at `place`.
  std::string_view At(uint32_t place) const;

  // Walks the names in the order they were added; the views stay valid for
  // the list's life.
  class Cursor {
   public:
    explicit Cursor(const NameList& list) : list_(list) {}
    // The next name, or false at the end.
    bool Next(std::string_view& name);

   private:
    const NameList& list_;
    size_t block_ = 0;
    size_t offset_ = 0;
  };

 private:
  static constexpr size_t kBlockBits = 16;
  static constexpr size_t kBlockSize = size_t{1} << kBlockBits;
  static constexpr size_t kLengthSize = 2;

  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t used = 0;
  };
  std::vector<Block> blocks_;
};
