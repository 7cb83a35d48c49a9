/*
 * Finds names in a host directory, by a status call on the exact name or by reading the entries
 * through and comparing case-folded names. Failures leave as a DosError whose number comes from a
 * HostErrorMapping, while ENOENT from a status call is an ordinary answer: the name is absent.
 */
#include "platform/files/host/read_entries.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

#include "platform/files/dos_rules/case_fold.h"
#include "platform/shared/break_monitor.h"
#include "platform/shared/dos_error.h"

// A call that a break cut short ends the run as the break does.
void ThrowOnHostError(int error, HostErrorMapping mapping) {
  if (error == 0) return;
  // If CheckBreak returns, EINTR is mapped like other errors; ListingErrorNumber makes it
  // kDeviceIoError.
  if (error == EINTR) CheckBreak();
  throw DosError(mapping(error));
}

namespace {

void ReadAllEntries(HostDirectory& directory, HostErrorMapping mapping,
                    const std::function<void(const HostEntry&)>& visit) {
  std::unique_ptr<HostEntryReader> reader;
  ThrowOnHostError(directory.ReadEntries(reader), mapping);
  for (;;) {
    HostEntry entry;
    bool at_end = false;
    ThrowOnHostError(reader->Next(entry, at_end), mapping);
    if (at_end) return;
    // The name can be a view into the reader's buffer, which a later Next may refill, so visit
    // must copy what it keeps.
    visit(entry);
  }
}

}  // namespace

std::vector<std::string> NamesIgnoringCase(HostDirectory& directory, const Text& name,
                                           HostErrorMapping mapping) {
  const Text folded = FoldCase(name);
  std::vector<std::string> names;
  ReadAllEntries(directory, mapping, [&](const HostEntry& entry) {
    if (entry.name == "." || entry.name == "..") return;
    if (FoldCase(entry.name) == folded) {
      names.emplace_back(entry.name);
    }
  });
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> EntryNamed(HostDirectory& directory, const Text& name,
                                      HostErrorMapping mapping) {
  std::string host_name = name;
  if (StatIfPresent(directory, host_name, mapping)) return host_name;
  std::vector<std::string> names = NamesIgnoringCase(directory, name, mapping);
  // Without an exact match, "readme" beside both "README" and "Readme" finds two names and gives
  // nothing, just as no match does.
  if (names.size() != 1) return std::nullopt;
  return std::move(names.front());
}

std::optional<HostFileStatus> StatIfPresent(HostDirectory& directory, std::string_view name,
                                            HostErrorMapping mapping) {
  HostFileStatus status;
  const int error = directory.StatEntry(name, status);
  if (error == ENOENT) return std::nullopt;
  ThrowOnHostError(error, mapping);
  return status;
}

bool IsOrdinaryFileEntry(HostDirectory& directory, std::string_view host_name) {
  HostFileStatus status;
  const int error = directory.CachedStatEntry(host_name, status);
  if (error == ENOENT) return false;
  ThrowOnHostError(error, ListingErrorNumber);
  // The status is the entry's own, so a symlink to a regular file gives false.
  return status.type == HostFileType::kRegular;
}
