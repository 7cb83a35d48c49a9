/*
 * Walks a parsed DOS path on the host, keeping open just the directory reached so far. Resolve
 * gets its starting point from Start, then passes each component to Enter, or to Climb when it is
 * "..". Every open ends in Open, which sorts the host's error number into a directory, nullptr for
 * an absent one, or a thrown error. The first nullptr ends the walk.
 */
#include "platform/files/directory_resolver.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/files/host/read_entries.h"
#include "platform/shared/dos_error.h"

namespace {

// Errors that mean "no such directory" rather than a failure: nothing of
// that name, a component that is no directory, links that loop or nest
// deeper than the host follows.
bool IsAbsent(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP; }

FileIdentity IdentityOf(HostDirectory& directory, HostErrorMapping mapping) {
  FileIdentity identity;
  ThrowOnHostError(directory.Identify(identity), mapping);
  return identity;
}

}  // namespace

std::unique_ptr<HostDirectory> DirectoryResolver::Resolve(const DosPath& path,
                                                          HostErrorMapping mapping,
                                                          std::vector<Text>* spelling) const {
  std::unique_ptr<HostDirectory> directory = Start(path, mapping);
  // The root is opened and identified only for a path with "..", so other paths are spared the
  // extra host calls.
  const bool climbs = std::ranges::find(path.directories, "..") != path.directories.end();
  const std::optional<FileIdentity> root = climbs ? RootIdentity(mapping) : std::nullopt;
  for (const Text& component : path.directories) {
    if (!directory) return nullptr;
    if (component != "..") {
      // The old handle is released only once the call has returned, since the next directory is
      // opened relative to it.
      directory = Enter(*directory, component, mapping, spelling);
    } else {
      directory = Climb(*directory, root, mapping);
      if (spelling) spelling->push_back(component);
    }
  }
  return directory;
}

std::unique_ptr<HostDirectory> DirectoryResolver::Open(int error,
                                                       std::unique_ptr<HostDirectory> opened,
                                                       HostErrorMapping mapping) const {
  // This test must come first: ENOENT gives nullptr here, while an error such as EACCES goes on to
  // be thrown through the mapping.
  if (IsAbsent(error)) return nullptr;
  ThrowOnHostError(error, mapping);
  return opened;
}

std::unique_ptr<HostDirectory> DirectoryResolver::Start(const DosPath& path,
                                                        HostErrorMapping mapping) const {
  std::unique_ptr<HostDirectory> start;
  const int error = path.absolute ? host_.OpenRoot(start) : host_.OpenWorkingDirectory(start);
  return Open(error, std::move(start), mapping);
}

std::optional<FileIdentity> DirectoryResolver::RootIdentity(HostErrorMapping mapping) const {
  std::unique_ptr<HostDirectory> root;
  const int error = host_.OpenRoot(root);
  root = Open(error, std::move(root), mapping);
  if (!root) return std::nullopt;
  return IdentityOf(*root, mapping);
}

// The host's ".." of the root is the root itself; here it is a path that
// climbs too high, a malformed one.
std::unique_ptr<HostDirectory> DirectoryResolver::Climb(HostDirectory& from,
                                                        const std::optional<FileIdentity>& root,
                                                        HostErrorMapping mapping) const {
  // Identity is compared rather than depth counted, since a relative path starts at an unknown
  // depth and links can lead anywhere. From a working directory /a, the first ".." reaches the
  // root and a second one throws.
  if (root && SameInode(IdentityOf(from, mapping), *root)) throw DosError(kBadFileName);
  std::unique_ptr<HostDirectory> parent;
  const int error = from.OpenDirectory("..", parent);
  return Open(error, std::move(parent), mapping);
}

std::unique_ptr<HostDirectory> DirectoryResolver::Enter(HostDirectory& from, const Text& component,
                                                        HostErrorMapping mapping,
                                                        std::vector<Text>* spelling) const {
  const std::optional<std::string> host_name = EntryNamed(from, component, mapping);
  if (!host_name) return nullptr;
  if (spelling) spelling->push_back(*host_name);
  std::unique_ptr<HostDirectory> next;
  // Opens by the host's spelling, not the component's: DATA may stand on the host as data.
  const int error = from.OpenDirectory(*host_name, next);
  return Open(error, std::move(next), mapping);
}
