#include "platform/folded_name_index.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/case_fold.h"
#include "platform/cp850_codec.h"

size_t FoldedNameIndex::Key(const Text& name) { return std::hash<Text>{}(FoldCase(name)); }

void FoldedNameIndex::Add(const std::string& host_name, const Text& name) {
  names_.emplace(Key(name), host_name);
}

void FoldedNameIndex::Remove(const std::string& host_name, const Text& name) {
  auto [first, last] = names_.equal_range(Key(name));
  for (auto it = first; it != last; ++it) {
    if (it->second == host_name) {
      names_.erase(it);
      return;
    }
  }
}

std::vector<std::string> FoldedNameIndex::Find(const Text& name) const {
  const Text folded = FoldCase(name);
  std::vector<std::string> found;
  auto [first, last] = names_.equal_range(Key(name));
  for (auto it = first; it != last; ++it) {
    const std::optional<Text> other = Utf8ToCp850(it->second);
    if (other && FoldCase(*other) == folded) found.push_back(it->second);
  }
  std::sort(found.begin(), found.end());
  return found;
}
