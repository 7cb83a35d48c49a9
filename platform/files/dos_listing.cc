#include "platform/files/dos_listing.h"

#include "platform/files/dos_rules/host_name.h"
#include "platform/files/dos_rules/wildcard_match.h"
#include "platform/files/exact_listing.h"
#include "platform/files/scan_listing.h"
#include "platform/shared/break_monitor.h"
#include "platform/shared/dos_error.h"

namespace {

// A name with wildcards is matched against every entry; one without stands
// for one file, and an invisible one for none.
std::unique_ptr<HostListing> StartOnHost(std::shared_ptr<ResolvedDirectory> directory,
                                         const Text& names, SubdirectorySink* subdirectories) {
  if (HasWildcards(names)) {
    return std::make_unique<ScanListing>(std::move(directory), WildcardPattern(names),
                                         subdirectories);
  }
  if (!IsVisibleName(names)) return nullptr;
  return std::make_unique<ExactListing>(std::move(directory), names);
}

}  // namespace

DosListing::DosListing(std::shared_ptr<ResolvedDirectory> directory, Text names,
                       SubdirectorySink* subdirectories)
    : directory_(std::move(directory)), names_(std::move(names)), subdirectories_(subdirectories) {}

std::optional<Text> DosListing::Next() {
  CheckBreak();  // every service call is a check point for a break
  std::optional<Text> name;
  try {
    if (!started_) {
      started_ = true;
      host_ = StartOnHost(std::move(directory_), names_, subdirectories_);
    }
    if (host_) name = host_->Next();
  } catch (const DosError&) {
    host_.reset();
    throw;
  }
  if (!name) host_.reset();
  return name;
}

void DosListing::NoteRemoved(const FileIdentity& where, std::string_view host_name) {
  if (host_) host_->NoteRemoved(where, host_name);
}
