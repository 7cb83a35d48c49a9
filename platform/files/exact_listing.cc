/*
 * Looks up one name in the held directory on the first Next, not at construction, and gives it at
 * most once.
 */
#include "platform/files/exact_listing.h"

#include "platform/files/dos_rules/host_name.h"
#include "platform/files/host/read_entries.h"

ExactListing::ExactListing(std::shared_ptr<ResolvedDirectory> directory, Text name)
    : HostListing(std::move(directory)), name_(std::move(name)) {}

std::optional<Text> ExactListing::Next() {
  if (done_) return std::nullopt;
  // Set before the lookup, so that after a lookup that throws, later calls give nothing.
  done_ = true;
  const std::optional<std::string> host_name =
      EntryNamed(directory().host(), name_, ListingErrorNumber);
  if (!host_name || WasRemoved(*host_name)) return std::nullopt;
  if (!IsVisibleName(*host_name) || !IsOrdinaryFileEntry(directory().host(), *host_name)) {
    return std::nullopt;
  }
  return host_name;
}
