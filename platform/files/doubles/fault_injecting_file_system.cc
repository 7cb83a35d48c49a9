/*
 * Passes file service calls on to ForwardingFileSystem, but first reports each to the shared
 * faults_ under its kind. Since Enter comes first, an exception from it means that the real call
 * is not made. Readers and listings are used after the call that made them, so they are wrapped
 * and report their own calls to the same faults_.
 */
#include "platform/files/doubles/fault_injecting_file_system.h"

namespace {

// Owns the real reader but only refers to the faults, which must outlive it.
class CountedReader : public FileReader {
 public:
  CountedReader(std::unique_ptr<FileReader> inner, FileServiceFaults& faults)
      : inner_(std::move(inner)), faults_(faults) {}

  std::optional<size_t> Read(char* buffer, size_t size) override {
    // Entered for each Read, so a file read in several pieces counts several times, the read that
    // finds its end included.
    faults_.Enter(FileServiceCall::kReadFile);
    return inner_->Read(buffer, size);
  }

 private:
  std::unique_ptr<FileReader> inner_;
  FileServiceFaults& faults_;
};

// Reports the first Next as kListFirst and later ones as kListNext, the kinds that ListFirst and
// ListNext of the file system use too.
class CountedListing : public Listing {
 public:
  CountedListing(std::unique_ptr<Listing> inner, FileServiceFaults& faults)
      : inner_(std::move(inner)), faults_(faults) {}

  std::optional<Text> Next() override {
    const bool first = !started_;
    // Set before Enter, so that if Enter throws, the next call already counts as kListNext.
    started_ = true;
    faults_.Enter(first ? FileServiceCall::kListFirst : FileServiceCall::kListNext);
    return inner_->Next();
  }

 private:
  std::unique_ptr<Listing> inner_;
  FileServiceFaults& faults_;
  bool started_ = false;
};

}  // namespace

std::shared_ptr<HeldDirectory> FaultInjectingFileSystem::HoldDirectory(const Text& pattern) {
  faults_.Enter(FileServiceCall::kHoldDirectory);
  // The base class is named in the call; without it, the function would call itself without end.
  return ForwardingFileSystem::HoldDirectory(pattern);
}

Text FaultInjectingFileSystem::ListFirst(const std::shared_ptr<HeldDirectory>& directory,
                                         const Text& pattern) {
  faults_.Enter(FileServiceCall::kListFirst);
  return ForwardingFileSystem::ListFirst(directory, pattern);
}

Text FaultInjectingFileSystem::ListNext() {
  faults_.Enter(FileServiceCall::kListNext);
  return ForwardingFileSystem::ListNext();
}

std::unique_ptr<Listing> FaultInjectingFileSystem::List(
    const std::shared_ptr<HeldDirectory>& directory, const Text& names) {
  // Making the listing enters no fault of its own; the first one comes with the first Next.
  return std::make_unique<CountedListing>(ForwardingFileSystem::List(directory, names), faults_);
}

FileStatus FaultInjectingFileSystem::StatusOf(HeldDirectory& directory, std::string_view name) {
  faults_.Enter(FileServiceCall::kStateOf);
  return ForwardingFileSystem::StatusOf(directory, name);
}

bool FaultInjectingFileSystem::RemoveFile(HeldDirectory& directory, std::string_view name) {
  // If this throws, the file is still there.
  faults_.Enter(FileServiceCall::kRemoveFile);
  return ForwardingFileSystem::RemoveFile(directory, name);
}

bool FaultInjectingFileSystem::LockDirectory(HeldDirectory& directory, DirectoryLock lock) {
  faults_.Enter(FileServiceCall::kLockDirectory);
  return ForwardingFileSystem::LockDirectory(directory, lock);
}

OpenedFile FaultInjectingFileSystem::OpenForReading(HeldDirectory& directory,
                                                    std::string_view name) {
  faults_.Enter(FileServiceCall::kOpenForReading);
  OpenedFile opened = ForwardingFileSystem::OpenForReading(directory, name);
  // An open that gave no reader is returned as it came, since a wrapper around null would look
  // like an opened file.
  if (opened.reader) {
    opened.reader = std::make_unique<CountedReader>(std::move(opened.reader), faults_);
  }
  return opened;
}

OpenedSubdirectory FaultInjectingFileSystem::OpenSubdirectory(HeldDirectory& parent,
                                                              std::string_view name,
                                                              bool same_mount) {
  faults_.Enter(FileServiceCall::kOpenSubdirectory);
  return ForwardingFileSystem::OpenSubdirectory(parent, name, same_mount);
}

std::shared_ptr<HeldDirectory> FaultInjectingFileSystem::OpenParent(HeldDirectory& child) {
  faults_.Enter(FileServiceCall::kOpenParent);
  return ForwardingFileSystem::OpenParent(child);
}

LockOutcome FaultInjectingFileSystem::LockSubdirectory(HeldDirectory& directory,
                                                       DirectoryLock lock) {
  // Has a kind of its own, so that it can be told from LockDirectory.
  faults_.Enter(FileServiceCall::kLockSubdirectory);
  return ForwardingFileSystem::LockSubdirectory(directory, lock);
}

std::unique_ptr<Listing> FaultInjectingFileSystem::ListWithSubdirectories(
    const std::shared_ptr<HeldDirectory>& directory, const Text& names,
    SubdirectorySink& subdirectories) {
  // Wrapped as in List. The sink goes to the inner listing unchanged, so handing it names is not
  // reported to the faults.
  return std::make_unique<CountedListing>(
      ForwardingFileSystem::ListWithSubdirectories(directory, names, subdirectories), faults_);
}

std::shared_ptr<HeldTrash> FaultInjectingFileSystem::OpenTrash(HeldDirectory& directory) {
  faults_.Enter(FileServiceCall::kOpenTrash);
  return ForwardingFileSystem::OpenTrash(directory);
}

void FaultInjectingFileSystem::MoveToTrash(HeldTrash& trash, HeldDirectory& directory,
                                           std::string_view name) {
  // Entered before the move, so an exception here leaves the file in its directory.
  faults_.Enter(FileServiceCall::kMoveToTrash);
  ForwardingFileSystem::MoveToTrash(trash, directory, name);
}
