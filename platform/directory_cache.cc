/*
 * Looks a path's directory part up by its key and, on a miss, resolves and identifies the
 * directory before keeping it, so a failure stores nothing.
 */
#include "platform/directory_cache.h"

#include "platform/read_entries.h"

std::shared_ptr<ResolvedDirectory> DirectoryCache::Find(const DosPath& path,
                                                        HostErrorMapping mapping) {
  const Text key = path.DirectoryKey();
  if (auto found = directories_.find(key); found != directories_.end()) return found->second;
  std::unique_ptr<HostDirectory> handle = resolver_.Resolve(path, mapping);
  if (!handle) return nullptr;
  DirectoryIdentity identity;
  ThrowOnHostError(handle->Identify(identity), mapping);
  // Clearing drops only the cache's shares; a directory still held through a returned pointer
  // stays open.
  if (directories_.size() >= kMostDirectories) directories_.clear();
  auto directory = std::make_shared<ResolvedDirectory>(std::move(handle), identity);
  directories_.emplace(key, directory);
  return directory;
}
