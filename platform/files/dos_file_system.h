// The DOS file services over a host: DOS paths and patterns resolved on the
// host once, into directories held open; listings of their files, with one
// of them the running listing of ListFirst and ListNext; and the state and removal of a file by its
// held directory and its name, which never follow links or guess at a name.
#pragma once

#include <memory>

#include "platform/files/directory_resolver.h"
#include "platform/files/dos_listing.h"
#include "platform/files/file_system.h"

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
  bool RemoveFile(HeldDirectory& directory, std::string_view name) override;
  bool LockDirectory(HeldDirectory& directory, DirectoryLock lock) override;
  OpenedFile OpenForReading(HeldDirectory& directory, std::string_view name) override;
  OpenedSubdirectory OpenSubdirectory(HeldDirectory& parent, std::string_view name,
                                      bool same_mount) override;
  std::shared_ptr<HeldDirectory> OpenParent(HeldDirectory& child) override;
  LockOutcome LockSubdirectory(HeldDirectory& directory, DirectoryLock lock) override;
  std::unique_ptr<Listing> ListSubdirectories(
      const std::shared_ptr<HeldDirectory>& directory) override;
  std::shared_ptr<HeldTrash> OpenTrash(HeldDirectory& directory) override;
  void MoveToTrash(HeldTrash& trash, HeldDirectory& directory, std::string_view name) override;

 private:
  Text Advance();

  std::shared_ptr<Host> host_;
  DirectoryResolver resolver_;
  std::unique_ptr<DosListing> listing_;  // the one of ListFirst and ListNext
};
