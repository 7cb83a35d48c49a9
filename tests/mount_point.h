// A file system mounted for the length of a test (an overlay of a lower and
// an upper directory, a bind mount of a directory elsewhere, or a small
// tmpfs, a file system of its own), taken down
// again when the object goes, before the tree that holds it is removed.
// Mounting needs root.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

class MountPoint {
 public:
  // `lower`, `upper` and `work` (empty, on the file system of `upper`) seen
  // as one tree at `merged`, with `more` options (as "metacopy=on") when
  // given.
  static MountPoint Overlay(const std::string& lower, const std::string& upper,
                            const std::string& work, const std::string& merged,
                            const std::string& more = "") {
    std::string options = "lowerdir=" + lower + ",upperdir=" + upper + ",workdir=" + work;
    if (!more.empty()) options += "," + more;
    return MountPoint("overlay", merged, "overlay", 0, options);
  }

  // The directory `source` seen a second time at `target`.
  static MountPoint Bind(const std::string& source, const std::string& target) {
    return MountPoint(source, target, "", MS_BIND, "");
  }

  // A new, empty memory file system of a few MB at `target`.
  static MountPoint Tmpfs(const std::string& target) {
    return MountPoint("tmpfs", target, "tmpfs", 0, "size=16m,mode=0755");
  }

  // From now on nothing can be changed through this mount: EROFS.
  void MakeReadOnly() const {
    if (mount("none", target_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      throw std::runtime_error("cannot make " + target_ + " read-only: " + std::strerror(errno));
    }
  }

  MountPoint(MountPoint&& other) noexcept : target_(std::move(other.target_)) {
    other.target_.clear();
  }
  MountPoint(const MountPoint&) = delete;
  MountPoint& operator=(const MountPoint&) = delete;
  MountPoint& operator=(MountPoint&&) = delete;
  ~MountPoint() {
    if (!target_.empty()) umount2(target_.c_str(), MNT_DETACH);
  }

 private:
  MountPoint(const std::string& source, const std::string& target, const std::string& type,
             unsigned long flags, const std::string& options)
      : target_(target) {
    if (mount(source.c_str(), target.c_str(), type.empty() ? nullptr : type.c_str(), flags,
              options.empty() ? nullptr : options.c_str()) != 0) {
      const std::string reason = std::strerror(errno);
      target_.clear();
      throw std::runtime_error("cannot mount " + source + " on " + target + ": " + reason);
    }
  }

  std::string target_;
};
