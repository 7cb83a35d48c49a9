/*
 * Remembers removals only from the listing's own directory, so the same name removed elsewhere is
 * still given.
 */
#include "platform/files/host_listing.h"

#include "platform/files/host/read_entries.h"

void HostListing::NoteRemoved(const FileIdentity& where, std::string_view host_name) {
  if (SameFile(where, directory_->identity())) removed_.emplace(host_name);
}

bool HostListing::WasRemoved(std::string_view host_name) const {
  // The empty test spares building a string for each name while nothing was removed.
  return !removed_.empty() && removed_.contains(std::string(host_name));
}

bool HostListing::IsOrdinaryFile(std::string_view host_name, HostFileType type) {
  if (type != HostFileType::kUnknown) return type == HostFileType::kRegular;
  return IsOrdinaryFileEntry(directory_->host(), host_name);
}
