// Finds on the host the directory that a DOS path's directory part names,
// the way the kernel reads a path: component by component from the directory
// that the components before reach, each one the entry of that exact name,
// or else the one entry that agrees with it ignoring case (several such
// entries and none exact: no directory); a link followed to its target, and
// ".." the parent of the directory reached, never climbing above the root.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/files/dos_rules/dos_path.h"
#include "platform/files/host/host_directory.h"
#include "platform/files/host/host_errors.h"

class DirectoryResolver {
 public:
  explicit DirectoryResolver(Host& host) : host_(host) {}

  // The open directory, or nullptr when there is none. Host failures are thrown
  // as DosError through `mapping`; ".." above the root as kBadFileName. When
  // `spelling` is given, it gets, for each of the path's directories that was
  // reached, the host's name of the entry entered (a name taken ignoring case
  // as it stands on the host), or "..".
  std::unique_ptr<HostDirectory> Resolve(const DosPath& path, HostErrorMapping mapping,
                                         std::vector<Text>* spelling = nullptr) const;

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
                                       HostErrorMapping mapping, std::vector<Text>* spelling) const;

  Host& host_;
};
