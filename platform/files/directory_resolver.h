// Finds on the host the directory that a DOS path's directory part names,
// the way the kernel reads a path: component by component from the directory
// that the components before reach, each one the entry of that exact name,
// or else the one entry that agrees with it ignoring case (several such
// entries and none exact: no directory); a link followed to its target, and
// ".." the parent of the directory reached, never climbing above the root.
#pragma once

#include <memory>
#include <optional>

#include "platform/files/dos_rules/dos_path.h"
#include "platform/files/host/host_directory.h"
#include "platform/files/host/host_errors.h"

class DirectoryResolver {
 public:
  explicit DirectoryResolver(Host& host) : host_(host) {}

  // The open directory, or nullptr when there is none. Host failures are thrown
  // as DosError through `mapping`; ".." above the root as kBadFileName.
  std::unique_ptr<HostDirectory> Resolve(const DosPath& path, HostErrorMapping mapping) const;

 private:
  std::unique_ptr<HostDirectory> Open(int error, std::unique_ptr<HostDirectory> opened,
                                      HostErrorMapping mapping) const;
  std::unique_ptr<HostDirectory> Start(const DosPath& path, HostErrorMapping mapping) const;
  // The root's identity; nothing when there is no root to open.
  std::optional<FileIdentity> RootIdentity(HostErrorMapping mapping) const;
  // The parent of `from`, which must not be the root.
  std::unique_ptr<HostDirectory> Climb(HostDirectory& from, const std::optional<FileIdentity>& root,
                                       HostErrorMapping mapping) const;
  std::unique_ptr<HostDirectory> Enter(HostDirectory& from, const Text& component,
                                       HostErrorMapping mapping) const;

  Host& host_;
};
