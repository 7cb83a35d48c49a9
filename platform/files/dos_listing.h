// A listing of the DOS services: the files of a held directory that a name,
// or a name with wildcards, stands for, read from the host from its first
// name on.
#pragma once

#include <memory>
#include <string_view>

#include "platform/files/host_listing.h"
#include "platform/files/listing.h"

class DosListing : public Listing {
 public:
  // `names` is what ListedNames gives for a pattern that `directory` was
  // resolved from.
  // With `subdirectories`, a listing for names with wildcards hands it the
  // names that may be subdirectories as it reads them.
  DosListing(std::shared_ptr<ResolvedDirectory> directory, Text names,
             SubdirectorySink* subdirectories = nullptr);

  // Every call is a check point for a break. A failure ends the listing.
  std::optional<Text> Next() override;

  // Tells the listing of a file that this program removed, so that it does
  // not give that name from what it has read ahead.
  void NoteRemoved(const FileIdentity& where, std::string_view host_name);

 private:
  std::shared_ptr<ResolvedDirectory> directory_;  // until the first name
  Text names_;
  SubdirectorySink* subdirectories_;
  std::unique_ptr<HostListing> host_;  // while names are left
  bool started_ = false;
};
