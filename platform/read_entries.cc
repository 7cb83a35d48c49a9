/*
 * Hands a directory's entries one by one to a callback, and throws host errors as the DosError
 * that the caller's mapping gives.
 */
#include "platform/read_entries.h"

#include <memory>

#include "platform/dos_error.h"

void ThrowOnHostError(int error, HostErrorMapping mapping) {
  if (error != 0) throw DosError(mapping(error));
}

void ReadAllEntries(HostDirectory& directory, HostErrorMapping mapping,
                    const std::function<void(const HostEntry&)>& visit) {
  std::unique_ptr<HostEntryReader> reader;
  ThrowOnHostError(directory.ReadEntries(reader), mapping);
  for (;;) {
    HostEntry entry;
    bool at_end = false;
    ThrowOnHostError(reader->Next(entry, at_end), mapping);
    if (at_end) return;
    // Entries visited before a later failure stay visited.
    visit(entry);
  }
}
