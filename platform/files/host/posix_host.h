// The host operations on a POSIX system: directory descriptors opened with
// O_PATH, entries read with getdents64, and the *at calls relative to them.
#pragma once

#include <memory>

#include "platform/files/host/host_directory.h"
#include "platform/files/host/side_call.h"

class PosixHost : public Host {
 public:
  // When two status calls are made at once (StatEntries): on network file
  // systems, where each is a round trip that another directory's does not
  // wait for, or always (for the tests of that way on a local disk).
  enum class Overlap { kOnNetworkFileSystems, kAlways };

  explicit PosixHost(Overlap overlap = Overlap::kOnNetworkFileSystems) : overlap_(overlap) {}

  int OpenRoot(std::unique_ptr<HostDirectory>& out) override;
  int OpenWorkingDirectory(std::unique_ptr<HostDirectory>& out) override;
  // The real user; the data folder from XDG_DATA_HOME, HOME or the user's
  // entry in the password database.
  HostUser User() override;
  std::string LocalTimeNow() override;
  int ReadMountTable(std::string& out) override;
  // The metacopy default of the overlay module, and the process's rights.
  HostOverlayDefaults OverlayDefaults() override;
  // The soft limit of open descriptors, as getrlimit gives it.
  size_t DescriptorLimit() override;

  // Two directories of network file systems, while their status calls are
  // round trips to the server: the second status call runs on a side
  // thread while this one makes the first, and both are always made.
  // Otherwise one after the other, as Host's.
  HostStatusPair StatEntries(HostDirectory& first, HostDirectory& second,
                             std::string_view name) override;

 private:
  HostStatusPair StatEntriesAtOnce(HostDirectory& first, HostDirectory& second,
                                   std::string_view name);

  Overlap overlap_;
  bool overlapping_ = false;        // the last pair took round trips
  std::unique_ptr<SideCall> side_;  // made at the first overlapping call
};
