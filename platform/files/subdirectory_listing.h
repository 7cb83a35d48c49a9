// A listing of the names in a held directory that may be subdirectories:
// the visible entries that the host gives as directories, or without a type,
// read through once in directory order. Links are never given.
#pragma once

#include <memory>

#include "platform/files/host/host_directory.h"
#include "platform/files/listing.h"
#include "platform/files/resolved_directory.h"

class SubdirectoryListing : public Listing {
 public:
  // Reads nothing before the first Next.
  explicit SubdirectoryListing(std::shared_ptr<ResolvedDirectory> directory)
      : directory_(std::move(directory)) {}

  // Every call is a check point for a break. A failure ends the listing.
  std::optional<Text> Next() override;

 private:
  std::shared_ptr<ResolvedDirectory> directory_;  // until the first name
  std::unique_ptr<HostEntryReader> reader_;       // while names are left
  bool done_ = false;
};
