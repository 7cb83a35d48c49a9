// The names of a pair's subdirectories still to be entered, end to end,
// each after its length: their bytes and four more each.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"

class NameQueue : public SubdirectorySink {
 public:
  void Add(std::string_view name) override {
    const auto length = static_cast<uint32_t>(name.size());
    names_.append(reinterpret_cast<const char*>(&length), sizeof length);
    names_.append(name);
    ++count_;
  }
  void Close() { names_.shrink_to_fit(); }
  bool Empty() const { return at_ >= names_.size(); }
  // How many names were added.
  uint32_t Count() const { return count_; }
  // The next name, valid as long as the queue.
  bool Next(std::string_view& name) {
    if (Empty()) return false;
    uint32_t length;
    std::memcpy(&length, names_.data() + at_, sizeof length);
    name = std::string_view(names_).substr(at_ + sizeof length, length);
    at_ += sizeof length + length;
    return true;
  }

 private:
  std::string names_;
  size_t at_ = 0;
  uint32_t count_ = 0;
};
