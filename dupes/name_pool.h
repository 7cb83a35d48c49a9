// Names kept end to end in large blocks: a listing of a million names costs
// little more than their bytes, and the views handed out stay valid for the
// pool's life.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class NamePool {
 public:
  // A copy of `name` that lives as long as the pool.
  std::string_view Add(std::string_view name);

 private:
  static constexpr size_t kBlockSize = 1 << 16;

  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0;      // bytes taken in the last block
  size_t capacity_ = 0;  // size of the last block
};
