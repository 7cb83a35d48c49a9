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

#include "platform/files/dos_file_system.h"
#include "platform/files/doubles/fault_injecting_file_system.h"
#include "platform/files/doubles/memory_host.h"

// The tree and the services over it, made before the fault layer that
// passes calls on to them.
struct MemoryTreeServices {
  MemoryTreeServices() : host_(std::make_shared<MemoryHost>()), services_(host_) {}

  std::shared_ptr<MemoryHost> host_;
  DosFileSystem services_;
};

// Service calls go through the fault layer (FailCall, CallCount) to the DOS
// services over the tree.
class MemoryFileSystem : private MemoryTreeServices, public FaultInjectingFileSystem {
 public:
  MemoryFileSystem() : FaultInjectingFileSystem(services_) {}

  // The tree; parent directories are made as needed. Misuse (a path through
  // a file, an entry that exists already) throws std::invalid_argument.
  void MakeDirectory(const std::string& path) { host_->MakeDirectory(path); }
  void MakeFile(const std::string& path, const std::string& content = "") {
    host_->MakeFile(path, content);
  }
  // Writes new contents into an existing file, as another program would.
  void WriteFile(const std::string& path, const std::string& content) {
    host_->WriteFile(path, content);
  }
  void MakeSymlink(const std::string& path, const std::string& target) {
    host_->MakeSymlink(path, target);
  }
  void MakeSpecialFile(const std::string& path) { host_->MakeSpecialFile(path); }
  // A read-only file has its owner-write bit clear; so has a directory in
  // which nothing may be made, removed or moved.
  void SetReadOnly(const std::string& path, bool read_only = true) {
    host_->SetOwnerWritable(path, !read_only);
  }
  // Takes an entry away behind the services' back, as another program
  // moving it elsewhere would: a directory the services hold open still
  // lists the files it held.
  void Remove(const std::string& path) { host_->Remove(path); }
  // The directory that relative DOS paths start from; "/" at first.
  void SetCurrentDirectory(const std::string& path) { host_->SetWorkingDirectory(path); }

  // A new, empty directory that is the root of a file system of its own,
  // read-only when asked (memory_host.h).
  void MakeMount(const std::string& path, bool read_only = false) {
    host_->MakeMount(path, read_only);
  }
  // An overlay's merged view at the absolute `path`, with its mount options
  // (memory_host.h); the files it shows are the test's to make in it.
  void MakeOverlay(const std::string& path, const std::string& options) {
    host_->MakeOverlay(path, options);
  }
  void SetAttribute(const std::string& path, const std::string& attribute) {
    host_->SetAttribute(path, attribute);
  }
  void SetOverlayDefaults(const HostOverlayDefaults& defaults) {
    host_->SetOverlayDefaults(defaults);
  }
  void SetOwner(const std::string& path, uint32_t uid) { host_->SetOwner(path, uid); }
  void SetSticky(const std::string& path, bool sticky = true) { host_->SetSticky(path, sticky); }
  // The user the host runs for, whose trash it is, and the time it tells.
  void SetUser(const HostUser& user) { host_->SetUser(user); }
  void SetLocalTime(const std::string& text) { host_->SetLocalTime(text); }
  // What a file that the services wrote holds.
  std::string Contents(const std::string& path) const { return host_->Contents(path); }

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
  // Makes a deletion of this file report success and leave it in place.
  void KeepWhenDeleted(const std::string& path) { host_->KeepWhenRemoved(path); }

  // Host operations made so far.
  int64_t HostOperationCount(HostOperation operation) const {
    return host_->OperationCount(operation);
  }
};
