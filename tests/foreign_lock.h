// A lock of another holder on a directory, as another run holds it: a
// descriptor of the directory of its own, locked shared or exclusive, and
// closed (so unlocked) when the lock goes.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

class ForeignLock {
 public:
  // `operation` is LOCK_SH or LOCK_EX.
  ForeignLock(const std::string& directory, int operation)
      : fd_(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    held_ = fd_ >= 0 && flock(fd_, operation | LOCK_NB) == 0;
  }
  ~ForeignLock() {
    if (fd_ >= 0) close(fd_);
  }
  ForeignLock(const ForeignLock&) = delete;
  ForeignLock& operator=(const ForeignLock&) = delete;

  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};
