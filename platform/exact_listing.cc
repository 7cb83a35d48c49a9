/*
 * Gives the exact name first, from one check of that entry, and reads the directory for case twins
 * only when that file is missing or a further name is asked for.
 */
#include "platform/exact_listing.h"

#include <algorithm>

#include "platform/cp850_codec.h"
#include "platform/read_entries.h"

ExactListing::ExactListing(std::shared_ptr<ResolvedDirectory> directory, Text name)
    : Listing(std::move(directory)), name_(std::move(name)), host_name_(*Cp850ToUtf8(name_)) {}

std::optional<Text> ExactListing::Next() {
  if (!exact_done_) {
    exact_done_ = true;
    if (IsOrdinaryFileEntry(directory().host(), host_name_)) return name_;
  }
  if (!twins_found_) FindCaseTwins();
  while (!twins_.empty()) {
    const std::string host_name = std::move(twins_.back());
    twins_.pop_back();
    if (WasRemoved(host_name)) continue;
    if (IsOrdinaryFileEntry(directory().host(), host_name)) return Utf8ToCp850(host_name);
  }
  return std::nullopt;
}

void ExactListing::FindCaseTwins() {
  twins_found_ = true;
  twins_ = NamesIgnoringCase(directory().host(), name_, ListingErrorNumber);
  // The exact name has had its turn and must not come again as its own twin.
  std::erase(twins_, host_name_);
  std::reverse(twins_.begin(), twins_.end());
}
