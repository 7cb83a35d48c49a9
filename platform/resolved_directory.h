// A directory that a path's directory part resolved to, held open for the
// rest of the run so that later operations act on that same directory, with
// the case-blind index of its names, built when first needed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/folded_name_index.h"
#include "platform/host_directory.h"

class ResolvedDirectory {
 public:
  ResolvedDirectory(std::unique_ptr<HostDirectory> handle, DirectoryIdentity identity)
      : handle_(std::move(handle)), identity_(identity) {}

  HostDirectory& host() { return *handle_; }
  const DirectoryIdentity& identity() const { return identity_; }

  // The index of the visible names, read from the host at the first call and
  // then kept up to date by Forget. Throws DosError as a listing does.
  FoldedNameIndex& CaseIndex();

  // Takes a name that this program removed out of the index.
  void Forget(const std::string& host_name, const Text& name);

 private:
  std::unique_ptr<HostDirectory> handle_;
  DirectoryIdentity identity_;
  std::optional<FoldedNameIndex> index_;
};
