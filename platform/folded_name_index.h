// The host names of one directory by their case-blind form, so that a
// listing by exact name finds the names that differ only in letter case
// without reading the directory each time. Kept lean for directories of a
// million names: only a hash of the folded form is stored beside each name.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text.h"

class FoldedNameIndex {
 public:
  // `name` is the DOS form of `host_name`.
  void Add(const std::string& host_name, const Text& name);
  void Remove(const std::string& host_name, const Text& name);

  // The host names whose DOS form agrees with `name` ignoring case, in
  // byte order.
  std::vector<std::string> Find(const Text& name) const;

 private:
  static size_t Key(const Text& name);

  std::unordered_multimap<size_t, std::string> names_;
};
