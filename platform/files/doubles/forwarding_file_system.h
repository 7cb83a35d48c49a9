// A FileSystem that passes every call on to another one; test doubles derive
// from it and take over the calls they watch or change.
#pragma once

#include "platform/files/file_system.h"

// Hands the calls below straight to the wrapped file system, with the same arguments, and returns
// its results unchanged. It keeps no state but a reference to that file system, so wrappers can be
// stacked: a call runs from the outermost one inwards, and a derived class that overrides a method
// acts before or after the rest of the chain. What it does not override is inherited, and reaches
// the wrapped object unwatched.
class ForwardingFileSystem : public FileSystem {
 public:
  // `inner` must outlive this.
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}
  // Not copied: a copy would pass calls past a wrapper that `inner` is.
  ForwardingFileSystem(const ForwardingFileSystem&) = delete;
  ForwardingFileSystem& operator=(const ForwardingFileSystem&) = delete;

  std::shared_ptr<HeldDirectory> HoldDirectory(const Text& pattern) override {
    return inner_.HoldDirectory(pattern);
  }
  Text ListFirst(const std::shared_ptr<HeldDirectory>& directory, const Text& pattern) override {
    return inner_.ListFirst(directory, pattern);
  }
  // The place in the listing is kept by the wrapped file system, so ListFirst and ListNext have to
  // reach the same one.
  Text ListNext() override { return inner_.ListNext(); }
  std::unique_ptr<Listing> List(const std::shared_ptr<HeldDirectory>& directory,
                                const Text& names) override {
    // The Listing comes from the wrapped file system, so its later Next calls do not pass through
    // this object. A derived class that watches names has to wrap the result, and likewise the
    // file that OpenForReading gives.
    return inner_.List(directory, names);
  }
  FileStatus StatusOf(HeldDirectory& directory, std::string_view name) override {
    // StateOf is built on this call, so a derived class that overrides StatusOf sees both.
    return inner_.StatusOf(directory, name);
  }
  bool StatusesAreRoundTrips(HeldDirectory& first, HeldDirectory& second) override {
    return inner_.StatusesAreRoundTrips(first, second);
  }
  bool RemoveFile(HeldDirectory& directory, std::string_view name) override {
    return inner_.RemoveFile(directory, name);
  }
  OpenedFile OpenForReading(HeldDirectory& directory, std::string_view name) override {
    return inner_.OpenForReading(directory, name);
  }
  bool LockDirectory(HeldDirectory& directory, DirectoryLock lock) override {
    return inner_.LockDirectory(directory, lock);
  }
  OpenedSubdirectory OpenSubdirectory(HeldDirectory& parent, std::string_view name,
                                      bool same_mount) override {
    return inner_.OpenSubdirectory(parent, name, same_mount);
  }
  std::shared_ptr<HeldDirectory> OpenParent(HeldDirectory& child) override {
    return inner_.OpenParent(child);
  }
  LockOutcome LockSubdirectory(HeldDirectory& directory, DirectoryLock lock) override {
    return inner_.LockSubdirectory(directory, lock);
  }
  std::unique_ptr<Listing> ListWithSubdirectories(const std::shared_ptr<HeldDirectory>& directory,
                                                  const Text& names,
                                                  SubdirectorySink& subdirectories) override {
    return inner_.ListWithSubdirectories(directory, names, subdirectories);
  }
  size_t DirectoriesToHold() override { return inner_.DirectoriesToHold(); }
  bool OneDirectoryInViews(HeldDirectory& first, HeldDirectory& second) override {
    return inner_.OneDirectoryInViews(first, second);
  }
  FileKinship KinshipInViews(HeldDirectory& first, const FileStatus& in_first,
                             HeldDirectory& second, const FileStatus& in_second,
                             std::string_view name) override {
    return inner_.KinshipInViews(first, in_first, second, in_second, name);
  }
  std::shared_ptr<HeldTrash> OpenTrash(HeldDirectory& directory) override {
    return inner_.OpenTrash(directory);
  }
  void MoveToTrash(HeldTrash& trash, HeldDirectory& directory, std::string_view name) override {
    inner_.MoveToTrash(trash, directory, name);
  }

 protected:
  // Lets a derived class make calls of its own on the wrapped file system without passing its own
  // overrides, and so without counting them.
  FileSystem& inner() { return inner_; }

 private:
  FileSystem& inner_;
};
