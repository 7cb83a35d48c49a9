// A directory that a path's directory part resolved to on the host, held
// open for the rest of the run so that later operations act on that same
// directory, with its views through an overlay once they are looked at.
#pragma once

#include <memory>

#include "platform/files/file_system.h"
#include "platform/files/host/host_directory.h"

struct DirectoryViews;

class ResolvedDirectory : public HeldDirectory,
                          public std::enable_shared_from_this<ResolvedDirectory> {
 public:
  ResolvedDirectory(std::unique_ptr<HostDirectory> handle, FileIdentity identity, Text host_path)
      : handle_(std::move(handle)), identity_(identity), host_path_(std::move(host_path)) {}

  HostDirectory& host() { return *handle_; }
  const FileIdentity& identity() const override { return identity_; }
  const Text& host_path() const override { return host_path_; }

  // Nothing until OverlayViews has looked at them.
  const std::shared_ptr<DirectoryViews>& views() const { return views_; }
  void set_views(std::shared_ptr<DirectoryViews> views) { views_ = std::move(views); }

 private:
  std::unique_ptr<HostDirectory> handle_;
  FileIdentity identity_;
  std::shared_ptr<DirectoryViews> views_;
  Text host_path_;
};
