// What the listings read from the host share: the names of the ordinary
// files of one resolved directory that a pattern matches, one at a time, and
// the removals of this program that they must no longer give.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/files/resolved_directory.h"

class HostListing {
 public:
  virtual ~HostListing() = default;

  // The next name; nothing when none is left. Throws DosError on a host
  // failure.
  virtual std::optional<Text> Next() = 0;

  // Tells the listing of a file that this program removed, so that it does
  // not give that name from what it has read ahead.
  void NoteRemoved(const FileIdentity& where, std::string_view host_name);

 protected:
  explicit HostListing(std::shared_ptr<ResolvedDirectory> directory)
      : directory_(std::move(directory)) {}

  bool WasRemoved(std::string_view host_name) const;

  // Whether the entry is an ordinary file, a link not followed; asks the
  // host only when the entry came without its type.
  bool IsOrdinaryFile(std::string_view host_name, HostFileType type);

  ResolvedDirectory& directory() { return *directory_; }

 private:
  std::shared_ptr<ResolvedDirectory> directory_;
  std::unordered_set<std::string> removed_;
};
