#include "platform/files/scan_listing.h"

#include "platform/files/dos_rules/host_name.h"
#include "platform/files/host/read_entries.h"

ScanListing::ScanListing(std::shared_ptr<ResolvedDirectory> directory, WildcardPattern pattern,
                         SubdirectorySink* subdirectories)
    : HostListing(std::move(directory)),
      pattern_(std::move(pattern)),
      subdirectories_(subdirectories) {
  ThrowOnHostError(this->directory().host().ReadEntries(reader_), ListingErrorNumber);
}

namespace {

bool MayBeDirectory(const HostEntry& entry) {
  return (entry.type == HostFileType::kDirectory || entry.type == HostFileType::kUnknown) &&
         IsVisibleName(entry.name);
}

}  // namespace

std::optional<Text> ScanListing::Next() {
  for (;;) {
    HostEntry entry;
    bool at_end = false;
    ThrowOnHostError(reader_->Next(entry, at_end), ListingErrorNumber);
    if (at_end) return std::nullopt;
    if (subdirectories_ != nullptr && MayBeDirectory(entry)) subdirectories_->Add(entry.name);
    if (std::optional<Text> name = Take(entry)) return name;
  }
}

// The cheap tests first: an entry known to be no ordinary file is passed
// over before its name is matched, and the host is asked only about an
// entry that came without its type.
std::optional<Text> ScanListing::Take(const HostEntry& entry) {
  if (entry.type != HostFileType::kUnknown && entry.type != HostFileType::kRegular) {
    return std::nullopt;
  }
  if (!IsVisibleName(entry.name) || !pattern_.Matches(entry.name)) return std::nullopt;
  if (WasRemoved(entry.name) || !IsOrdinaryFile(entry.name, entry.type)) return std::nullopt;
  return Text(entry.name);
}
