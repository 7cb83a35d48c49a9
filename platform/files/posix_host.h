// The host operations on a POSIX system: directory descriptors opened with
// O_PATH, entries read with getdents64, and the *at calls relative to them.
#pragma once

#include "platform/files/host_directory.h"

class PosixHost : public Host {
 public:
  int OpenRoot(std::unique_ptr<HostDirectory>& out) override;
  int OpenWorkingDirectory(std::unique_ptr<HostDirectory>& out) override;
  // The real user; the data folder from XDG_DATA_HOME, HOME or the user's
  // entry in the password database.
  HostUser User() override;
  std::string LocalTimeNow() override;
};
