// What marks one file or directory on the host, as its status gives it, and
// the rule that tells when two statuses are one file seen twice: through two
// names (a link followed, a hard link) or through two views of the same
// files (an overlay's merged view and its upper layer, a bind mount).
#pragma once

#include <cstdint>

struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  // When the status last changed, to the nanosecond.
  int64_t change_seconds = 0;
  int64_t change_nanoseconds = 0;
  // When the contents last changed, to the nanosecond.
  int64_t modification_seconds = 0;
  int64_t modification_nanoseconds = 0;
  uint64_t size = 0;
  // How many names the file has on its file system.
  uint64_t links = 0;
};

// The same inode of the same device.
inline bool SameInode(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode;
}

// One file or directory seen twice: the same inode of the same device, or,
// whatever the devices, the same inode number with the same change time to
// the nanosecond and the same size, as a view shows the file it passes on
// under a device of its own. Two files that agree in all three are taken for
// one: a rule that cannot tell them apart keeps them both.
inline bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.inode != b.inode) return false;
  if (a.device == b.device) return true;
  return a.change_seconds == b.change_seconds && a.change_nanoseconds == b.change_nanoseconds &&
         a.size == b.size;
}

// Two names of one file on its own file system (a hard link), in two
// directories: the same inode of the same device, which counts more than one
// name, each on the device of the directory that holds it. A view shows a
// file under a device of its own, or under the device of the layer below,
// which is not its directory's; and it shows again the one name a file may
// have. Removing one of two such names leaves the other.
inline bool HardLinks(const FileIdentity& a, const FileIdentity& a_directory, const FileIdentity& b,
                      const FileIdentity& b_directory) {
  return SameInode(a, b) && a.links >= 2 && a.device == a_directory.device &&
         b.device == b_directory.device;
}
