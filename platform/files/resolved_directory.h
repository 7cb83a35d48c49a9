// A directory that a path's directory part resolved to on the host, held
// open for the rest of the run so that later operations act on that same
// directory.
#pragma once

#include <memory>

#include "platform/files/file_system.h"
#include "platform/files/host/host_directory.h"

class ResolvedDirectory : public HeldDirectory {
 public:
  ResolvedDirectory(std::unique_ptr<HostDirectory> handle, FileIdentity identity)
      : handle_(std::move(handle)), identity_(identity) {}

  HostDirectory& host() { return *handle_; }
  const FileIdentity& identity() const override { return identity_; }

 private:
  std::unique_ptr<HostDirectory> handle_;
  FileIdentity identity_;
};
