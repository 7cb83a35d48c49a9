// The directories that the run's paths have resolved to, by directory part,
// each resolved once and kept open.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/directory_resolver.h"
#include "platform/resolved_directory.h"

class DirectoryCache {
 public:
  explicit DirectoryCache(Host& host) : resolver_(host) {}

  // The directory of `path`'s directory part; nullptr when it does not
  // exist (which is not remembered: it may appear later).
  std::shared_ptr<ResolvedDirectory> Find(const DosPath& path, HostErrorMapping mapping);

 private:
  // A run meets a few directories; past this many, the cache starts afresh
  // rather than hold ever more descriptors.
  static constexpr size_t kMostDirectories = 256;

  DirectoryResolver resolver_;
  std::unordered_map<Text, std::shared_ptr<ResolvedDirectory>> directories_;
};
