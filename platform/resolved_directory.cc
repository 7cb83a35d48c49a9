/*
 * Builds the index of visible names on first use and takes removed names out of it.
 */
#include "platform/resolved_directory.h"

#include "platform/host_name.h"
#include "platform/read_entries.h"

FoldedNameIndex& ResolvedDirectory::CaseIndex() {
  if (!index_) {
    // Filled apart, so a read that throws leaves no half-built index behind.
    FoldedNameIndex index;
    ReadAllEntries(*handle_, ListingErrorNumber, [&](const HostEntry& entry) {
      if (std::optional<Text> name = VisibleDosName(entry.name)) {
        index.Add(entry.name, *name);
      }
    });
    index_ = std::move(index);
  }
  return *index_;
}

void ResolvedDirectory::Forget(const std::string& host_name, const Text& name) {
  if (index_) index_->Remove(host_name, name);
}
