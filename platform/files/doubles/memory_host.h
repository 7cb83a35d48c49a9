// A host file system held in memory, for tests: directories, ordinary files,
// links and other entries, in insertion order, with failures that a test can
// plant in any host operation. Paths are host paths in UTF-8, "/"-separated,
// absolute or relative to the working directory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/host/host_directory.h"

enum class HostOperation {
  kOpenDirectory,  // OpenRoot, OpenWorkingDirectory and OpenDirectory
  kReadEntries,    // starting to read a directory
  kNextEntry,      // each entry read, and the end
  kStatEntry,
  kRemoveEntry,
  kIdentify,
  kLock,
  kOpenFile,  // opening a file for reading its contents
  kRead,      // each read of an open file, the one that finds the end included
  kDescribe,
  kMakeDirectory,
  kCreateFile,
  kMoveEntry,
  kPath,
  kCheckWritable,
  kOnOverlay,
  kHasAttribute,
  kReadMountTable,
};

class MemoryHost : public Host {
 public:
  MemoryHost();
  ~MemoryHost() override;

  // Building the tree; missing parent directories are made too. Each throws
  // std::invalid_argument when the path cannot be made.
  void MakeDirectory(const std::string& path);
  void MakeFile(const std::string& path, const std::string& content = "");
  // Changes the contents of an existing file, as another program writing it
  // would: its modification and change times move on.
  void WriteFile(const std::string& path, const std::string& content);
  void MakeSymlink(const std::string& path, const std::string& target);
  // An entry that is neither file, directory nor link (a device, a pipe).
  void MakeSpecialFile(const std::string& path);
  // A file without its owner's write permission is read-only; in a
  // directory without it no entry is made, removed or moved in or out
  // (EACCES).
  void SetOwnerWritable(const std::string& path, bool writable);
  // Takes an entry out of its directory, as if another program moved it
  // away: a directory keeps all it holds, which a handle still open on it
  // goes on listing.
  void Remove(const std::string& path);
  void SetWorkingDirectory(const std::string& path);
  // Makes `path` a new, empty directory that is the root of a file system
  // of its own (another device and mount), read-only when asked; what is
  // made under it later belongs to that file system.
  void MakeMount(const std::string& path, bool read_only = false);
  // The same for an overlay's merged view at the absolute `path`, whose
  // mount options (lowerdir=, upperdir=, metacopy=...) the mount table
  // gives as written. What the merged view shows is for the test to make
  // in it: no layer is seen through it here.
  void MakeOverlay(const std::string& path, const std::string& options);
  // Gives an entry (a link itself) an extended attribute.
  void SetAttribute(const std::string& path, const std::string& attribute);
  // What OverlayDefaults gives: the metacopy default, and whether trusted.*
  // attributes are shown (when not, they read as absent).
  void SetOverlayDefaults(const HostOverlayDefaults& defaults);
  // The owner and the sticky bit of an entry (a link is not followed). Every
  // entry is owned at first by the user the host runs for.
  void SetOwner(const std::string& path, uint32_t uid);
  void SetSticky(const std::string& path, bool sticky);
  // The user that the host runs for: uid 1000 with the data folder
  // /home/utilisateur/.local/share at first.
  void SetUser(const HostUser& user);
  // What LocalTimeNow gives.
  void SetLocalTime(const std::string& text);
  // What a file made by CreateFile holds (empty for one made by MakeFile).
  std::string Contents(const std::string& path) const;

  // Whether the entry itself exists (a link is not followed).
  bool Exists(const std::string& path) const;
  // The names in a directory, in its order.
  std::vector<std::string> EntryNames(const std::string& directory) const;

  // Whether directory reads give each entry's type, as most hosts do; when
  // not, the reader must ask for the status.
  void SetEntriesTyped(bool typed);

  // Makes the `nth` call from now (1: the next one) of `operation` fail with
  // errno value `error`.
  void FailOperation(HostOperation operation, int nth, int error);
  // Makes removing this entry report success while the entry stays.
  void KeepWhenRemoved(const std::string& path);
  // How many calls of `operation` were made.
  int64_t OperationCount(HostOperation operation) const;

  int OpenRoot(std::unique_ptr<HostDirectory>& out) override;
  int OpenWorkingDirectory(std::unique_ptr<HostDirectory>& out) override;
  HostUser User() override { return user_; }
  std::string LocalTimeNow() override { return local_time_; }
  // A line for the root's file system, then one for each mount made, in
  // the kernel's form.
  int ReadMountTable(std::string& out) override;
  HostOverlayDefaults OverlayDefaults() override { return overlay_defaults_; }

  struct Node;
  // The error planted for this call of `operation`, counting it; 0 for none.
  int Call(HostOperation operation);
  bool entries_typed() const { return entries_typed_; }
  bool IsReadOnlyDevice(uint64_t device) const;
  bool IsOverlayDevice(uint64_t device) const;

 private:
  std::shared_ptr<Node> Walk(const std::string& path, bool follow_last, bool make) const;
  std::shared_ptr<Node> ParentFor(const std::string& path, std::string& name) const;
  void Add(const std::string& path, std::shared_ptr<Node> node);

  std::shared_ptr<Node> root_;
  std::shared_ptr<Node> working_;
  bool entries_typed_ = true;
  HostUser user_{1000, "/home/utilisateur/.local/share"};
  std::string local_time_ = "2026-12-26T09:30:00";
  std::vector<uint64_t> read_only_devices_;
  std::vector<uint64_t> overlay_devices_;
  std::string mount_lines_;
  HostOverlayDefaults overlay_defaults_{false, true};
  uint64_t next_device_;
  std::map<HostOperation, int64_t> counts_;
  std::multimap<HostOperation, std::pair<int64_t, int>> faults_;
};
