// The DOS file services over a host: DOS paths and patterns in code page
// 850 resolved on the host, one listing state for the whole program, and
// deletions that never follow links or guess at a name.
#pragma once

#include <memory>

#include "platform/directory_cache.h"
#include "platform/file_system.h"
#include "platform/listing.h"

class DosFileSystem : public FileSystem {
 public:
  explicit DosFileSystem(std::shared_ptr<Host> host);

  Text ListFirst(const Text& pattern) override;
  Text ListNext() override;
  void DeleteFiles(const Text& path) override;
  bool ListsExactly(const Text& path) override;
  std::optional<DirectoryIdentity> IdentifyDirectory(const Text& pattern) override;

  // Drops the directories resolved so far, for a host whose working
  // directory changed; the running listing goes on.
  void ForgetDirectories();

 private:
  std::unique_ptr<Listing> StartListing(const Text& pattern);
  Text Advance();

  std::shared_ptr<Host> host_;
  std::unique_ptr<DirectoryCache> directories_;
  std::unique_ptr<Listing> listing_;
};
