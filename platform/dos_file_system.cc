#include "platform/dos_file_system.h"

#include "platform/break_monitor.h"
#include "platform/cp850_codec.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/exact_listing.h"
#include "platform/host_name.h"
#include "platform/read_entries.h"
#include "platform/scan_listing.h"
#include "platform/wildcard_match.h"

DosFileSystem::DosFileSystem(std::shared_ptr<Host> host)
    : host_(std::move(host)), directories_(std::make_unique<DirectoryCache>(*host_)) {}

void DosFileSystem::ForgetDirectories() {
  directories_ = std::make_unique<DirectoryCache>(*host_);
}

Text DosFileSystem::ListFirst(const Text& pattern) {
  CheckBreak();  // every service call is a check point for a break
  listing_.reset();
  std::unique_ptr<Listing> listing = StartListing(pattern);
  if (!listing) return Text();
  listing_ = std::move(listing);
  return Advance();
}

Text DosFileSystem::ListNext() {
  CheckBreak();  // every service call is a check point for a break
  if (!listing_) throw DosError(kIllegalFunctionCall);
  return Advance();
}

Text DosFileSystem::Advance() {
  std::optional<Text> name;
  try {
    name = listing_->Next();
  } catch (const DosError&) {
    listing_.reset();
    throw;
  }
  if (!name) {
    listing_.reset();
    return Text();
  }
  return std::move(*name);
}

std::unique_ptr<Listing> DosFileSystem::StartListing(const Text& pattern) {
  const DosPath path = ParseDosPath(pattern);
  const bool wildcards = path.every_file || HasWildcards(path.last);
  if (!wildcards && !IsVisibleDosName(path.last)) return nullptr;
  std::shared_ptr<ResolvedDirectory> directory = directories_->Find(path, ListingErrorNumber);
  if (!directory) return nullptr;
  if (!wildcards) return std::make_unique<ExactListing>(std::move(directory), path.last);
  // The UTF-8 length of the pattern before its last component, which a
  // listed name is put behind.
  const size_t directory_bytes =
      *Utf8Size(std::string_view(pattern).substr(0, pattern.size() - path.last.size()));
  const size_t longest = directory_bytes < kMaxPathBytes ? kMaxPathBytes - directory_bytes : 0;
  return std::make_unique<ScanListing>(std::move(directory),
                                       WildcardPattern(path.every_file ? "*" : *Cp850ToUtf8(path.last)),
                                       longest);
}

bool DosFileSystem::ListsExactly(const Text& path_text) {
  CheckBreak();  // every service call is a check point for a break
  const DosPath path = ParseDosPath(path_text);
  if (!IsVisibleDosName(path.last)) return false;  // wildcards and "" are not visible names
  std::shared_ptr<ResolvedDirectory> directory = directories_->Find(path, ListingErrorNumber);
  if (!directory) return false;
  return IsOrdinaryFileEntry(directory->host(), *Cp850ToUtf8(path.last));
}

void DosFileSystem::DeleteFiles(const Text& path_text) {
  CheckBreak();  // every service call is a check point for a break
  const DosPath path = ParseDosPath(path_text);
  if (!IsVisibleDosName(path.last)) throw DosError(kFileNotFound);
  std::shared_ptr<ResolvedDirectory> directory = directories_->Find(path, DeletionErrorNumber);
  if (!directory) throw DosError(kFileNotFound);
  const std::string host_name = *Cp850ToUtf8(path.last);
  HostFileStatus status;
  ThrowOnHostError(directory->host().StatEntry(host_name, status), DeletionErrorNumber);
  if (status.type != HostFileType::kRegular) throw DosError(kFileNotFound);
  // Checked here, since the host lets a privileged user remove it anyway.
  if (!status.owner_writable) throw DosError(kPathFileAccessError);
  ThrowOnHostError(directory->host().RemoveEntry(host_name), DeletionErrorNumber);
  if (listing_) listing_->NoteRemoved(directory->identity(), host_name);
}

std::optional<DirectoryIdentity> DosFileSystem::IdentifyDirectory(const Text& pattern) {
  CheckBreak();  // every service call is a check point for a break
  const DosPath path = ParseDosPath(pattern);
  std::shared_ptr<ResolvedDirectory> directory = directories_->Find(path, ListingErrorNumber);
  if (!directory) return std::nullopt;
  return directory->identity();
}
