#include "platform/files/dos_file_system.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/files/dos_rules/dos_path.h"
#include "platform/files/dos_rules/host_name.h"
#include "platform/files/host/read_entries.h"
#include "platform/files/resolved_directory.h"
#include "platform/files/trash/trash.h"
#include "platform/shared/break_monitor.h"
#include "platform/shared/dos_error.h"

namespace {

ResolvedDirectory& Resolved(HeldDirectory& directory) {
  return static_cast<ResolvedDirectory&>(directory);
}

// What a status of an entry that exists tells of it.
FileStatus StatusOfEntry(const HostFileStatus& status) {
  if (status.type != HostFileType::kRegular) return FileStatus{};
  return FileStatus{status.owner_writable ? FileState::kWritable : FileState::kReadOnly,
                    status.identity};
}

// Reads a host file; a read that a signal cut short is made again once the
// check point has let it.
class HostFileReader : public FileReader {
 public:
  explicit HostFileReader(std::unique_ptr<HostFile> file) : file_(std::move(file)) {}

  std::optional<size_t> Read(char* buffer, size_t size) override {
    for (;;) {
      CheckBreak();  // every read is a check point for a break
      size_t got = 0;
      const int error = file_->Read(buffer, size, got);
      if (error == 0) return got;
      if (error != EINTR) return std::nullopt;
    }
  }

 private:
  std::unique_ptr<HostFile> file_;
};

// What tells that no ordinary file stands under the name any more: nothing
// is there, a link (not followed), or a directory.
bool MeansGone(int error) {
  return error == ENOENT || error == ELOOP || error == EISDIR || error == ENOTDIR;
}

// The host ran out of what it opens files with: no refusal of the file.
bool MeansExhausted(int error) { return error == ENOMEM || error == EMFILE || error == ENFILE; }

}  // namespace

DosFileSystem::DosFileSystem(std::shared_ptr<Host> host)
    : host_(std::move(host)), resolver_(*host_), views_(*host_) {}

std::shared_ptr<HeldDirectory> DosFileSystem::HoldDirectory(const Text& pattern) {
  CheckBreak();  // every service call is a check point for a break
  std::vector<Text> spelling;
  std::unique_ptr<HostDirectory> handle =
      resolver_.Resolve(ParseDosPath(pattern), ListingErrorNumber, &spelling);
  if (!handle) return nullptr;
  FileIdentity identity;
  ThrowOnHostError(handle->Identify(identity), ListingErrorNumber);
  return Held(std::move(handle), identity, HostDirectoryPath(pattern, spelling));
}

std::shared_ptr<ResolvedDirectory> DosFileSystem::Held(std::unique_ptr<HostDirectory> handle,
                                                       const FileIdentity& identity,
                                                       Text host_path) {
  auto held =
      std::make_shared<ResolvedDirectory>(std::move(handle), identity, std::move(host_path));
  const std::lock_guard<std::mutex> one_at_a_time(views_mutex_);
  std::erase_if(held_, [](const std::weak_ptr<ResolvedDirectory>& one) { return one.expired(); });
  held_.push_back(held);
  return held;
}

Text DosFileSystem::ListFirst(const std::shared_ptr<HeldDirectory>& directory,
                              const Text& pattern) {
  CheckBreak();  // every service call is a check point for a break
  listing_.reset();
  const Text names = ListedNames(ParseDosPath(pattern));
  listing_ =
      std::make_unique<DosListing>(std::static_pointer_cast<ResolvedDirectory>(directory), names);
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

std::unique_ptr<Listing> DosFileSystem::List(const std::shared_ptr<HeldDirectory>& directory,
                                             const Text& names) {
  return std::make_unique<DosListing>(std::static_pointer_cast<ResolvedDirectory>(directory),
                                      names);
}

FileStatus DosFileSystem::StatusOf(HeldDirectory& directory, std::string_view name) {
  CheckBreak();  // every service call is a check point for a break
  if (!IsVisibleName(name)) return FileStatus{};
  const std::optional<HostFileStatus> status =
      StatIfPresent(Resolved(directory).host(), name, ListingErrorNumber);
  return status ? StatusOfEntry(*status) : FileStatus{};
}

// The same answers as StatusOf twice, the second asked only when the first
// is an ordinary file, and the same failures: the host may only have the two
// calls under way at once.
std::pair<FileStatus, FileStatus> DosFileSystem::StatusesOf(HeldDirectory& first,
                                                            HeldDirectory& second,
                                                            std::string_view name) {
  CheckBreak();  // every service call is a check point for a break
  if (!IsVisibleName(name)) return {};
  const HostStatusPair pair =
      host_->StatEntries(Resolved(first).host(), Resolved(second).host(), name);
  if (pair.first_error == ENOENT) return {};
  ThrowOnHostError(pair.first_error, ListingErrorNumber);
  const FileStatus in_first = StatusOfEntry(pair.first);
  if (in_first.state == FileState::kNone || pair.second_error == ENOENT) {
    return {in_first, FileStatus{}};
  }
  ThrowOnHostError(pair.second_error, ListingErrorNumber);
  return {in_first, StatusOfEntry(pair.second)};
}

bool DosFileSystem::StatusesAreRoundTrips(HeldDirectory& first, HeldDirectory& second) {
  return host_->StatusesAreRoundTrips(Resolved(first).host(), Resolved(second).host());
}

bool DosFileSystem::RemoveFile(HeldDirectory& held, std::string_view name) {
  CheckBreak();  // every service call is a check point for a break
  if (!IsVisibleName(name)) throw DosError(kFileNotFound);
  ResolvedDirectory& directory = Resolved(held);
  bool name_stays = false;
  ThrowOnHostError(directory.host().RemoveEntry(name, name_stays), DeletionErrorNumber);
  if (name_stays) return false;
  if (listing_) listing_->NoteRemoved(directory.identity(), name);
  return true;
}

OpenedSubdirectory DosFileSystem::OpenSubdirectory(HeldDirectory& parent, std::string_view name,
                                                   bool same_mount) {
  CheckBreak();  // every service call is a check point for a break
  OpenedSubdirectory opened;
  if (!IsVisibleName(name)) return opened;
  std::unique_ptr<HostDirectory> handle;
  const int error = Resolved(parent).host().OpenSubdirectory(name, same_mount, handle);
  if (error == ENOENT || error == ENOTDIR) return opened;
  if (error == EXDEV) {
    opened.outcome = SubdirectoryOutcome::kOtherMount;
    return opened;
  }
  if (error == EACCES || error == EPERM) {
    opened.outcome = SubdirectoryOutcome::kUnreadable;
    return opened;
  }
  ThrowOnHostError(error, ListingErrorNumber);
  FileIdentity identity;
  ThrowOnHostError(handle->Identify(identity), ListingErrorNumber);
  opened.outcome = SubdirectoryOutcome::kOpened;
  Text host_path = parent.host_path();
  host_path += name;
  host_path += '/';
  opened.directory = Held(std::move(handle), identity, std::move(host_path));
  return opened;
}

std::shared_ptr<HeldDirectory> DosFileSystem::OpenParent(HeldDirectory& child) {
  CheckBreak();  // every service call is a check point for a break
  std::unique_ptr<HostDirectory> handle;
  const int error = Resolved(child).host().OpenDirectory("..", handle);
  if (error == ENOENT || error == ENOTDIR) return nullptr;
  ThrowOnHostError(error, ListingErrorNumber);
  FileIdentity identity;
  ThrowOnHostError(handle->Identify(identity), ListingErrorNumber);
  // The kernel reads ".." behind the child's path as this very directory,
  // whatever the child's path went through.
  return Held(std::move(handle), identity, child.host_path() + "../");
}

LockOutcome DosFileSystem::LockSubdirectory(HeldDirectory& directory, DirectoryLock lock) {
  CheckBreak();  // every service call is a check point for a break
  const bool exclusive = lock == DirectoryLock::kExclusive;
  const int error = Resolved(directory).host().Lock(exclusive);
  if (error == EWOULDBLOCK) return LockOutcome::kHeld;
  if (error == EACCES || error == EPERM) return LockOutcome::kUnreadable;
  ThrowOnHostError(error, ListingErrorNumber);
  return LockViews(Resolved(directory), exclusive) ? LockOutcome::kLocked : LockOutcome::kHeld;
}

// Each directory held takes two descriptors (its handle, and the one that
// its lock is taken on). The rest of the run keeps a share of its own: the
// standard streams and the terminal, the two named directories, a listing,
// a trash with its folders and an information file, the two files of a
// comparison.
size_t DosFileSystem::DirectoriesToHold() {
  constexpr size_t kDescriptorsForTheRest = 24;
  constexpr size_t kDescriptorsPerDirectory = 2;
  const size_t limit = host_->DescriptorLimit();
  if (limit == SIZE_MAX) return SIZE_MAX;
  if (limit <= kDescriptorsForTheRest) return 0;
  return (limit - kDescriptorsForTheRest) / kDescriptorsPerDirectory;
}

std::unique_ptr<Listing> DosFileSystem::ListWithSubdirectories(
    const std::shared_ptr<HeldDirectory>& directory, const Text& names,
    SubdirectorySink& subdirectories) {
  return std::make_unique<DosListing>(std::static_pointer_cast<ResolvedDirectory>(directory), names,
                                      &subdirectories);
}

// Threads that walk several directories at once may each look for a trash:
// finding one reads the user's entry in the password database, into the C
// library's one buffer, and makes the trash's folders, which one thread at a
// time does.
std::shared_ptr<HeldTrash> DosFileSystem::OpenTrash(HeldDirectory& directory) {
  CheckBreak();  // every service call is a check point for a break
  const std::lock_guard<std::mutex> one_at_a_time(trash_mutex_);
  return OpenTrashFor(*host_, Resolved(directory));
}

void DosFileSystem::MoveToTrash(HeldTrash& trash, HeldDirectory& held, std::string_view name) {
  CheckBreak();  // every service call is a check point for a break
  if (!IsVisibleName(name)) throw DosError(kFileNotFound);
  ResolvedDirectory& directory = Resolved(held);
  MoveIntoTrash(*host_, static_cast<HostTrash&>(trash), directory, name);
  if (listing_) listing_->NoteRemoved(directory.identity(), name);
}

bool DosFileSystem::LockDirectory(HeldDirectory& directory, DirectoryLock lock) {
  CheckBreak();  // every service call is a check point for a break
  const bool exclusive = lock == DirectoryLock::kExclusive;
  const int error = Resolved(directory).host().Lock(exclusive);
  if (error == EWOULDBLOCK) return false;
  ThrowOnHostError(error, ListingErrorNumber);
  return LockViews(Resolved(directory), exclusive);
}

// The layers' directories are locked from the top down, each as the merged
// one is; one that cannot be opened for a lock stays unlocked. A layer's
// directory that another held directory is, or that another merged view
// locked already as strongly, is left as it is; one locked shared for
// another view is locked again, exclusive.
bool DosFileSystem::LockViews(ResolvedDirectory& directory, bool exclusive) {
  const std::lock_guard<std::mutex> one_at_a_time(views_mutex_);
  std::erase_if(layer_locks_, [](const LayerLock& lock) { return lock.owner.expired(); });
  for (const LayerDirectory& layer : views_.Of(directory).layers) {
    if (!layer.directory) continue;
    const bool held_otherwise = std::ranges::any_of(held_, [&](const auto& weak) {
      const std::shared_ptr<ResolvedDirectory> other = weak.lock();
      return other && other.get() != &directory && SameInode(other->identity(), layer.identity);
    });
    if (held_otherwise) continue;
    LayerLock* taken = nullptr;
    for (LayerLock& lock : layer_locks_) {
      if (SameInode(lock.identity, layer.identity)) taken = &lock;
    }
    if (taken != nullptr && (taken->exclusive || !exclusive)) continue;
    HostDirectory& handle = taken != nullptr ? *taken->handle : *layer.directory;
    const int error = handle.Lock(exclusive);
    if (error == EWOULDBLOCK) return false;
    if (error != 0) continue;
    if (taken != nullptr) {
      taken->exclusive = true;
    } else {
      layer_locks_.push_back(
          {directory.weak_from_this(), layer.directory.get(), layer.identity, exclusive});
    }
  }
  return true;
}

bool DosFileSystem::OneDirectoryInViews(HeldDirectory& first, HeldDirectory& second) {
  CheckBreak();  // every service call is a check point for a break
  const std::lock_guard<std::mutex> one_at_a_time(views_mutex_);
  return views_.OneDirectory(Resolved(first), Resolved(second));
}

FileKinship DosFileSystem::KinshipInViews(HeldDirectory& first, const FileStatus& in_first,
                                          HeldDirectory& second, const FileStatus& in_second,
                                          std::string_view name) {
  CheckBreak();  // every service call is a check point for a break
  if (!IsVisibleName(name)) return FileKinship::kTwoFiles;
  const std::lock_guard<std::mutex> one_at_a_time(views_mutex_);
  return views_.Kinship(Resolved(first), in_first.identity, Resolved(second), in_second.identity,
                        name);
}

OpenedFile DosFileSystem::OpenForReading(HeldDirectory& directory, std::string_view name) {
  CheckBreak();  // every service call is a check point for a break
  OpenedFile opened;
  if (!IsVisibleName(name)) return opened;
  std::unique_ptr<HostFile> file;
  HostFileStatus status;
  int error = Resolved(directory).host().OpenFile(name, file);
  if (error == 0) error = file->Status(status);
  if (MeansGone(error)) return opened;
  if (MeansExhausted(error)) ThrowOnHostError(error, ListingErrorNumber);
  if (error != 0) {
    opened.outcome = OpenOutcome::kUnreadable;
    return opened;
  }
  if (status.type != HostFileType::kRegular) return opened;
  opened.outcome = OpenOutcome::kOpened;
  opened.status = FileStatus{status.owner_writable ? FileState::kWritable : FileState::kReadOnly,
                             status.identity};
  opened.reader = std::make_unique<HostFileReader>(std::move(file));
  return opened;
}
