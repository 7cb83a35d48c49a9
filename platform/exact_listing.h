// A listing for a pattern without wildcards: the file of that exact name,
// found without reading the directory, then the files whose names differ
// from it only in letter case, found by reading it.
#pragma once

#include <vector>

#include "platform/listing.h"

class ExactListing : public Listing {
 public:
  // `name` is a visible DOS name.
  ExactListing(std::shared_ptr<ResolvedDirectory> directory, Text name);

  std::optional<Text> Next() override;

 private:
  void FindCaseTwins();

  Text name_;
  std::string host_name_;
  bool exact_done_ = false;
  bool twins_found_ = false;
  // Host names still to give, the next one last.
  std::vector<std::string> twins_;
};
