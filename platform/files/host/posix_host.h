// The host operations on a POSIX system: directory descriptors opened with
// O_PATH, entries read with getdents64, and the *at calls relative to them.
#pragma once

#include <atomic>

#include "platform/files/host/host_directory.h"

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
  // Several threads may call it at once: each has a side thread of its own.
  HostStatusPair StatEntries(HostDirectory& first, HostDirectory& second,
                             std::string_view name) override;

  // Both directories on network file systems, and the last pair of
  // statuses there a pair of round trips, or none taken yet.
  bool StatusesAreRoundTrips(HostDirectory& first, HostDirectory& second) override;

 private:
  HostStatusPair StatEntriesAtOnce(HostDirectory& first, HostDirectory& second,
                                   std::string_view name);

  Overlap overlap_;
  std::atomic<bool> measured_ = false;     // a pair has been timed
  std::atomic<bool> overlapping_ = false;  // the last pair took round trips
};
