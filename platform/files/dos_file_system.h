// The DOS file services over a host: DOS paths and patterns resolved on the
// host once, into directories held open; listings of their files, with one
// of them the running listing of ListFirst and ListNext; and the state and removal of a file by its
// held directory and its name, which never follow links or guess at a name.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/files/directory_resolver.h"
#include "platform/files/dos_listing.h"
#include "platform/files/file_system.h"
#include "platform/files/overlay/overlay_views.h"

class DosFileSystem : public FileSystem {
 public:
  explicit DosFileSystem(std::shared_ptr<Host> host);

  std::shared_ptr<HeldDirectory> HoldDirectory(const Text& pattern) override;
  Text ListFirst(const std::shared_ptr<HeldDirectory>& directory, const Text& pattern) override;
  Text ListNext() override;
  std::unique_ptr<Listing> List(const std::shared_ptr<HeldDirectory>& directory,
                                const Text& names) override;
  FileStatus StatusOf(HeldDirectory& directory, std::string_view name) override;
  std::pair<FileStatus, FileStatus> StatusesOf(HeldDirectory& first, HeldDirectory& second,
                                               std::string_view name) override;
  bool StatusesAreRoundTrips(HeldDirectory& first, HeldDirectory& second) override;
  bool RemoveFile(HeldDirectory& directory, std::string_view name) override;
  bool LockDirectory(HeldDirectory& directory, DirectoryLock lock) override;
  bool OneDirectoryInViews(HeldDirectory& first, HeldDirectory& second) override;
  FileKinship KinshipInViews(HeldDirectory& first, const FileStatus& in_first,
                             HeldDirectory& second, const FileStatus& in_second,
                             std::string_view name) override;
  OpenedFile OpenForReading(HeldDirectory& directory, std::string_view name) override;
  OpenedSubdirectory OpenSubdirectory(HeldDirectory& parent, std::string_view name,
                                      bool same_mount) override;
  std::shared_ptr<HeldDirectory> OpenParent(HeldDirectory& child) override;
  LockOutcome LockSubdirectory(HeldDirectory& directory, DirectoryLock lock) override;
  size_t DirectoriesToHold() override;
  std::unique_ptr<Listing> ListWithSubdirectories(const std::shared_ptr<HeldDirectory>& directory,
                                                  const Text& names,
                                                  SubdirectorySink& subdirectories) override;
  std::shared_ptr<HeldTrash> OpenTrash(HeldDirectory& directory) override;
  void MoveToTrash(HeldTrash& trash, HeldDirectory& directory, std::string_view name) override;

 private:
  Text Advance();
  // Holds a directory opened, with the path that names it for the host, and
  // keeps a note of it.
  std::shared_ptr<ResolvedDirectory> Held(std::unique_ptr<HostDirectory> handle,
                                          const FileIdentity& identity, Text host_path);
  bool LockViews(ResolvedDirectory& directory, bool exclusive);

  // A lock that this file system took on a layer's directory for the merged
  // view of `owner`, and goes with it.
  struct LayerLock {
    std::weak_ptr<ResolvedDirectory> owner;
    HostDirectory* handle;
    FileIdentity identity;
    bool exclusive;
  };

  std::shared_ptr<Host> host_;
  DirectoryResolver resolver_;
  std::unique_ptr<DosListing> listing_;  // the one of ListFirst and ListNext
  OverlayViews views_;
  // The directories held so far (a layer's directory that one of them is
  // goes unlocked for another's view: its own lock stands for it).
  std::vector<std::weak_ptr<ResolvedDirectory>> held_;
  std::vector<LayerLock> layer_locks_;
  std::mutex trash_mutex_;  // one OpenTrash at a time
  // Over the views, the directories held and the layers' locks, which the
  // threads of a walk of several pairs at once all reach.
  std::mutex views_mutex_;
};
