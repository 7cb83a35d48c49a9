// Finds on the host the directory that a DOS path's directory part names:
// each component is the entry of that exact name, or else the one entry that
// agrees with it ignoring case (several such entries and none exact: no
// directory); links are followed and ".." cannot climb above the root.
#pragma once

#include <memory>

#include "platform/files/dos_path.h"
#include "platform/files/host_directory.h"
#include "platform/files/host_errors.h"

class DirectoryResolver {
 public:
  explicit DirectoryResolver(Host& host) : host_(host) {}

  // The open directory, or nullptr when there is none. Host failures are
  // thrown as DosError through `mapping`; ".." above the root as 64.
  std::unique_ptr<HostDirectory> Resolve(const DosPath& path, HostErrorMapping mapping) const;

 private:
  std::unique_ptr<HostDirectory> Open(int error, std::unique_ptr<HostDirectory> opened,
                                      HostErrorMapping mapping) const;
  std::unique_ptr<HostDirectory> Start(const DosPath& path, HostErrorMapping mapping) const;
  std::unique_ptr<HostDirectory> Climb(std::unique_ptr<HostDirectory> from, int steps,
                                       HostErrorMapping mapping) const;
  std::unique_ptr<HostDirectory> Enter(HostDirectory& from, const Text& component,
                                       HostErrorMapping mapping) const;

  Host& host_;
};
