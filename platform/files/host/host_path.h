// The components of a host path: the names between its "/" separators,
// empty ones (a leading, doubled or closing "/") left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> SplitHostPath(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    if (i > start) parts.emplace_back(path.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}
