// The file services over a file system held in memory, for tests: the same
// DOS rules as the real services, over a tree that the test builds, with
// failures that it can plant at the host or at the service level.
// Paths given to the building calls are host paths (UTF-8, "/"-separated,
// absolute or relative to the current directory); a name that opens with "."
// is a hidden file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dos_file_system.h"
#include "platform/file_service_faults.h"
#include "platform/memory_host.h"

class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();

  // The tree; parent directories are made as needed. Misuse (a path through
  // a file, an entry that exists already) throws std::invalid_argument.
  void MakeDirectory(const std::string& path) { host_->MakeDirectory(path); }
  void MakeFile(const std::string& path) { host_->MakeFile(path); }
  void MakeSymlink(const std::string& path, const std::string& target) {
    host_->MakeSymlink(path, target);
  }
  void MakeSpecialFile(const std::string& path) { host_->MakeSpecialFile(path); }
  // A read-only file has its owner-write bit clear.
  void SetReadOnly(const std::string& path, bool read_only = true) {
    host_->SetOwnerWritable(path, !read_only);
  }
  // Removes an entry behind the services' back, as another program would.
  void Remove(const std::string& path) { host_->Remove(path); }
  // The directory that relative DOS paths start from; "/" at first.
  void SetCurrentDirectory(const std::string& path);

  // Whether the entry exists (a link itself, not followed).
  bool Exists(const std::string& path) const { return host_->Exists(path); }
  // Every name in a directory, hidden ones included, in directory order.
  std::vector<std::string> EntryNames(const std::string& directory) const {
    return host_->EntryNames(directory);
  }
  // Whether directory reads give the entry types (true at first).
  void SetEntriesTyped(bool typed) { host_->SetEntriesTyped(typed); }

  // Makes the `nth` call from now (1: the next) of a host operation fail
  // with errno value `error`, which the services then turn into their DOS
  // error number.
  void FailHostOperation(HostOperation operation, int nth, int error) {
    host_->FailOperation(operation, nth, error);
  }
  // Makes the `nth` service call from now fail with DosError `number`
  // before it does anything; counted over every service, or over one.
  void FailCall(int64_t nth, int16_t number) { faults_.FailCall(nth, number); }
  void FailCall(FileServiceCall call, int64_t nth, int16_t number) {
    faults_.FailCall(call, nth, number);
  }
  // Makes a deletion of this file report success and leave it in place.
  void KeepWhenDeleted(const std::string& path) { host_->KeepWhenRemoved(path); }

  // Service calls made so far, failed ones included.
  int64_t CallCount() const { return faults_.CallCount(); }
  int64_t CallCount(FileServiceCall call) const { return faults_.CallCount(call); }
  // Host operations made so far.
  int64_t HostOperationCount(HostOperation operation) const {
    return host_->OperationCount(operation);
  }

  Text ListFirst(const Text& pattern) override;
  Text ListNext() override;
  void DeleteFiles(const Text& path) override;
  bool ListsExactly(const Text& path) override;
  std::optional<DirectoryIdentity> IdentifyDirectory(const Text& pattern) override;

 private:
  std::shared_ptr<MemoryHost> host_;
  DosFileSystem services_;
  FileServiceFaults faults_;
};
