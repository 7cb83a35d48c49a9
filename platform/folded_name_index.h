// The host names of one directory by their case-blind form, so that a
// listing by exact name finds the names that differ only in letter case
// without reading the directory each time. Kept lean for directories of a
// million names: the names lie end to end in one buffer, each with a hash of
// its folded form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

class FoldedNameIndex {
 public:
  // `name` is the DOS form of `host_name`.
  void Add(std::string_view host_name, const Text& name);
  void Remove(std::string_view host_name, const Text& name);

  // The host names whose DOS form agrees with `name` ignoring case, in
  // byte order.
  std::vector<std::string> Find(const Text& name);

 private:
  struct Slot {
    uint64_t key;
    uint32_t offset;
    uint16_t length;
    bool removed;
  };

  static uint64_t Key(const Text& name);
  std::string_view NameOf(const Slot& slot) const;
  // The slots of `key`, sorting them first if names were added since.
  std::pair<std::vector<Slot>::iterator, std::vector<Slot>::iterator> SlotsOf(uint64_t key);

  std::string names_;
  std::vector<Slot> slots_;
  bool sorted_ = true;
};
