/*
 * Gives one candidate name per call, opening the reader on the first call and dropping it at the
 * end or on failure.
 */
#include "platform/files/subdirectory_listing.h"

#include "platform/files/dos_rules/host_name.h"
#include "platform/files/host/read_entries.h"
#include "platform/shared/break_monitor.h"

namespace {

bool MayBeSubdirectory(const HostEntry& entry) {
  return (entry.type == HostFileType::kDirectory || entry.type == HostFileType::kUnknown) &&
         IsVisibleName(entry.name);
}

}  // namespace

std::optional<Text> SubdirectoryListing::Next() {
  CheckBreak();  // every service call is a check point for a break
  if (done_) return std::nullopt;
  try {
    if (!reader_) {
      ThrowOnHostError(directory_->host().ReadEntries(reader_), ListingErrorNumber);
      // The reader alone carries the listing from here, so this hold on the directory ends.
      directory_.reset();
    }
    for (;;) {
      HostEntry entry;
      bool at_end = false;
      ThrowOnHostError(reader_->Next(entry, at_end), ListingErrorNumber);
      if (at_end) break;
      if (MayBeSubdirectory(entry)) return Text(entry.name);
    }
  } catch (...) {
    // Without this, a call after a failed read would find no reader and go through the null
    // directory_.
    done_ = true;
    reader_.reset();
    throw;
  }
  done_ = true;
  reader_.reset();
  return std::nullopt;
}
