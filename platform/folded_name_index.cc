/*
 * Finds names by a hash of their folded form, then confirms each hit on the name itself. Add only
 * appends; the next Find or Remove sorts the slots by key, so a run of additions costs one sort.
 */
#include "platform/folded_name_index.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/case_fold.h"
#include "platform/cp850_codec.h"

uint64_t FoldedNameIndex::Key(const Text& name) { return std::hash<Text>{}(FoldCase(name)); }

std::string_view FoldedNameIndex::NameOf(const Slot& slot) const {
  return std::string_view(names_).substr(slot.offset, slot.length);
}

void FoldedNameIndex::Add(std::string_view host_name, const Text& name) {
  // The offset is the buffer's length before the name goes in, so the slot comes first.
  slots_.push_back({Key(name), static_cast<uint32_t>(names_.size()),
                    static_cast<uint16_t>(host_name.size()), false});
  names_ += host_name;
  sorted_ = false;
}

std::pair<std::vector<FoldedNameIndex::Slot>::iterator, std::vector<FoldedNameIndex::Slot>::iterator>
FoldedNameIndex::SlotsOf(uint64_t key) {
  const auto by_key = [](const Slot& a, const Slot& b) { return a.key < b.key; };
  if (!sorted_) {
    std::sort(slots_.begin(), slots_.end(), by_key);
    sorted_ = true;
  }
  return std::equal_range(slots_.begin(), slots_.end(), Slot{key, 0, 0, false}, by_key);
}

void FoldedNameIndex::Remove(std::string_view host_name, const Text& name) {
  auto [first, last] = SlotsOf(Key(name));
  for (auto it = first; it != last; ++it) {
    if (!it->removed && NameOf(*it) == host_name) {
      // Marking keeps the slots sorted and the other offsets valid; a name added twice needs two
      // removals.
      it->removed = true;
      return;
    }
  }
}

std::vector<std::string> FoldedNameIndex::Find(const Text& name) {
  const Text folded = FoldCase(name);
  std::vector<std::string> found;
  auto [first, last] = SlotsOf(Key(name));
  for (auto it = first; it != last; ++it) {
    if (it->removed) continue;
    const std::optional<Text> other = Utf8ToCp850(NameOf(*it));
    // Different folded names can share a hash, so the names themselves are compared.
    if (other && FoldCase(*other) == folded) found.emplace_back(NameOf(*it));
  }
  // Slots of equal key stand in no set order.
  std::sort(found.begin(), found.end());
  return found;
}
