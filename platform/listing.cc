/*
 * Remembers which names were removed from the listed directory and settles whether an entry is a
 * regular file, asking the host only when the entry's type is unknown.
 */
#include "platform/listing.h"

#include <cerrno>

#include "platform/read_entries.h"

void Listing::NoteRemoved(const DirectoryIdentity& where, const std::string& host_name) {
  if (where == directory_->identity()) removed_.insert(host_name);
}

bool Listing::WasRemoved(const std::string& host_name) const {
  return !removed_.empty() && removed_.contains(host_name);
}

bool Listing::IsOrdinaryFile(const std::string& host_name, HostFileType type) {
  if (type != HostFileType::kUnknown) return type == HostFileType::kRegular;
  HostFileStatus status;
  const int error = directory_->host().StatEntry(host_name, status);
  // An entry that has vanished meanwhile is no ordinary file, not an error.
  if (error == ENOENT) return false;
  ThrowOnHostError(error, ListingErrorNumber);
  return status.type == HostFileType::kRegular;
}
