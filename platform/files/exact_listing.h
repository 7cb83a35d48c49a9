// A listing for a pattern without wildcards: the one file that the name
// stands for, the entry of exactly that name or else its one case-blind
// match; never its case twins.
#pragma once

#include "platform/files/host_listing.h"

class ExactListing : public HostListing {
 public:
  // `name` is a visible DOS name.
  ExactListing(std::shared_ptr<ResolvedDirectory> directory, Text name);

  std::optional<Text> Next() override;

 private:
  Text name_;
  bool done_ = false;
};
