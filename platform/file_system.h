// The file services that the program's logic uses: listing the ordinary files
// that match a DOS pattern, one bare name per call, and deleting files by
// path. Every failure is thrown as a DosError.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/text.h"

// Identifies a host directory, links resolved (device and inode).
struct DirectoryIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const DirectoryIdentity&) const = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Starts a new listing of `pattern`, abandoning the one in progress, and
  // gives its first name; the empty text when nothing matches or the
  // directory does not exist (no listing then runs).
  virtual Text ListFirst(const Text& pattern) = 0;

  // The next name of the running listing; the empty text when none is left,
  // which ends the listing. With no listing running: DosError 5.
  virtual Text ListNext() = 0;

  // Whether a listing of `path`, an exact path without wildcards, would give
  // back its last component itself: an ordinary visible file of exactly that
  // name stands there. A case twin does not count. Leaves the running
  // listing alone; fails as ListFirst does.
  virtual bool ListsExactly(const Text& path) = 0;

  // Deletes every ordinary file that `path` names; the last component must
  // match byte for byte. Leaves the running listing alone.
  virtual void DeleteFiles(const Text& path) = 0;

  // The host directory that the directory part of `pattern` names, or
  // nothing when it does not exist. Fails as ListFirst does on a malformed
  // pattern or an unknown drive.
  virtual std::optional<DirectoryIdentity> IdentifyDirectory(const Text& pattern) = 0;
};
