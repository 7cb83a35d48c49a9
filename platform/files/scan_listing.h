// A listing that reads its directory through, for a pattern with wildcards
// or one that stands for every file. It holds one read buffer, never the
// whole directory.
#pragma once

#include "platform/files/dos_rules/wildcard_match.h"
#include "platform/files/host_listing.h"

class ScanListing : public HostListing {
 public:
  // With `subdirectories`, each visible entry that may be a directory (one
  // given as a directory or without a type) is handed to it as it is read.
  ScanListing(std::shared_ptr<ResolvedDirectory> directory, WildcardPattern pattern,
              SubdirectorySink* subdirectories = nullptr);

  std::optional<Text> Next() override;

 private:
  std::optional<Text> Take(const HostEntry& entry);

  WildcardPattern pattern_;
  SubdirectorySink* subdirectories_;
  std::unique_ptr<HostEntryReader> reader_;
};
