#include "platform/files/directory_resolver.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/shared/dos_error.h"
#include "platform/files/read_entries.h"

namespace {

// Errors that mean "no such directory" rather than a failure.
bool IsAbsent(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP; }

DirectoryIdentity IdentityOf(HostDirectory& directory, HostErrorMapping mapping) {
  DirectoryIdentity identity;
  ThrowOnHostError(directory.Identify(identity), mapping);
  return identity;
}

}  // namespace

std::unique_ptr<HostDirectory> DirectoryResolver::Resolve(const DosPath& path,
                                                          HostErrorMapping mapping) const {
  std::unique_ptr<HostDirectory> directory = Start(path, mapping);
  for (const Text& component : path.directories) {
    if (!directory) return nullptr;
    directory = Enter(*directory, component, mapping);
  }
  return directory;
}

std::unique_ptr<HostDirectory> DirectoryResolver::Open(int error,
                                                       std::unique_ptr<HostDirectory> opened,
                                                       HostErrorMapping mapping) const {
  if (IsAbsent(error)) return nullptr;
  ThrowOnHostError(error, mapping);
  return opened;
}

std::unique_ptr<HostDirectory> DirectoryResolver::Start(const DosPath& path,
                                                        HostErrorMapping mapping) const {
  std::unique_ptr<HostDirectory> start;
  const int error = path.absolute ? host_.OpenRoot(start) : host_.OpenWorkingDirectory(start);
  start = Open(error, std::move(start), mapping);
  if (!start || path.absolute || path.parent_steps == 0) return start;
  return Climb(std::move(start), path.parent_steps, mapping);
}

std::unique_ptr<HostDirectory> DirectoryResolver::Climb(std::unique_ptr<HostDirectory> from,
                                                        int steps,
                                                        HostErrorMapping mapping) const {
  std::unique_ptr<HostDirectory> root;
  const int root_error = host_.OpenRoot(root);
  root = Open(root_error, std::move(root), mapping);
  const std::optional<DirectoryIdentity> top =
      root ? std::optional(IdentityOf(*root, mapping)) : std::nullopt;
  for (int i = 0; i < steps && from; ++i) {
    if (top && IdentityOf(*from, mapping) == *top) throw DosError(kBadFileName);
    std::unique_ptr<HostDirectory> parent;
    const int error = from->OpenDirectory("..", parent);
    from = Open(error, std::move(parent), mapping);
  }
  return from;
}

std::unique_ptr<HostDirectory> DirectoryResolver::Enter(HostDirectory& from,
                                                        const Text& component,
                                                        HostErrorMapping mapping) const {
  const std::optional<std::string> host_name = EntryNamed(from, component, mapping);
  if (!host_name) return nullptr;
  std::unique_ptr<HostDirectory> next;
  const int error = from.OpenDirectory(*host_name, next);
  return Open(error, std::move(next), mapping);
}
