#include "platform/dos_file_system.h"

#include <cerrno>

#include "platform/break_monitor.h"
#include "platform/cp850_codec.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/exact_listing.h"
#include "platform/host_name.h"
#include "platform/read_entries.h"
#include "platform/scan_listing.h"
#include "platform/wildcard_match.h"

namespace {

constexpr size_t kMaxPathBytes = 4095;

// The UTF-8 length of the pattern up to its last component, which a listed
// name is put behind.
size_t DirectoryTextBytes(const Text& pattern) {
  size_t end = pattern.find_last_of("\\/");
  if (end != Text::npos) {
    ++end;
  } else {
    end = pattern.size() >= 2 && pattern[1] == ':' ? 2 : 0;
  }
  return Cp850ToUtf8(pattern.substr(0, end))->size();
}

}  // namespace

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
  return *name;
}

std::unique_ptr<Listing> DosFileSystem::StartListing(const Text& pattern) {
  const DosPath path = ParseDosPath(pattern);
  const bool wildcards = path.every_file || HasWildcards(path.last);
  if (!wildcards && !IsVisibleDosName(path.last)) return nullptr;
  std::shared_ptr<ResolvedDirectory> directory = directories_->Find(path, ListingErrorNumber);
  if (!directory) return nullptr;
  if (!wildcards) return std::make_unique<ExactListing>(std::move(directory), path.last);
  const size_t directory_bytes = DirectoryTextBytes(pattern);
  const size_t longest = directory_bytes < kMaxPathBytes ? kMaxPathBytes - directory_bytes : 0;
  return std::make_unique<ScanListing>(std::move(directory),
                                       WildcardPattern(path.every_file ? "*" : path.last),
                                       longest);
}

bool DosFileSystem::ListsExactly(const Text& path_text) {
  CheckBreak();  // every service call is a check point for a break
  const DosPath path = ParseDosPath(path_text);
  if (path.every_file || HasWildcards(path.last) || !IsVisibleDosName(path.last)) return false;
  std::shared_ptr<ResolvedDirectory> directory = directories_->Find(path, ListingErrorNumber);
  if (!directory) return false;
  HostFileStatus status;
  const int error = directory->host().StatEntry(*Cp850ToUtf8(path.last), status);
  if (error == ENOENT) return false;
  ThrowOnHostError(error, ListingErrorNumber);
  return status.type == HostFileType::kRegular;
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
  directory->Forget(host_name, path.last);
  if (listing_) listing_->NoteRemoved(directory->identity(), host_name);
}

std::optional<DirectoryIdentity> DosFileSystem::IdentifyDirectory(const Text& pattern) {
  CheckBreak();  // every service call is a check point for a break
  const DosPath path = ParseDosPath(pattern);
  std::shared_ptr<ResolvedDirectory> directory = directories_->Find(path, ListingErrorNumber);
  if (!directory) return std::nullopt;
  return directory->identity();
}
