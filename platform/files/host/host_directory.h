// The host file operations that the DOS file services are built on: open
// directories, their entries, the status of an entry and its removal, and
// what moving a file into a trash takes (making directories, writing a new
// file, moving an entry, a directory's own status and path), and what tells
// the views of an overlay apart (the mount table, extended attributes). The
// POSIX host and the in-memory host implement it, so that both share every
// DOS rule above it. Every operation gives 0 or the host's errno value.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/file_identity.h"

enum class HostFileType { kRegular, kDirectory, kSymlink, kOther, kUnknown };

struct HostEntry {
  // Valid until the reader's next call.
  std::string_view name;
  // kUnknown when the host's directory gives no type.
  HostFileType type = HostFileType::kUnknown;
};

struct HostFileStatus {
  HostFileType type = HostFileType::kUnknown;
  bool owner_writable = false;
  FileIdentity identity;
};

// A file open for reading its contents.
class HostFile {
 public:
  virtual ~HostFile() = default;
  // The status of the open file itself.
  virtual int Status(HostFileStatus& out) = 0;
  // Reads up to `size` bytes into `buffer`, from where the last read
  // stopped; `got` is 0 at the end.
  virtual int Read(char* buffer, size_t size, size_t& got) = 0;
};

// What a trash needs to know of a directory: where it stands (device, and
// mount when the host tells it, 0 otherwise), who owns it, and its sticky bit.
struct HostDirectoryStatus {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t mount = 0;
  uint32_t owner = 0;
  bool sticky = false;
};

// Reads the entries of one directory in the host's order, "." and ".."
// included when the host gives them.
class HostEntryReader {
 public:
  virtual ~HostEntryReader() = default;
  // Sets `at_end` when no entry is left.
  virtual int Next(HostEntry& entry, bool& at_end) = 0;
};

// An open directory. It stays the same directory when its path is renamed,
// removed or replaced by a link.
class HostDirectory {
 public:
  virtual ~HostDirectory() = default;

  // Opens the directory that `name` names in this one, links followed; ".."
  // is the parent.
  virtual int OpenDirectory(std::string_view name, std::unique_ptr<HostDirectory>& out) = 0;

  // Starts reading the entries, with a position of the reader's own.
  virtual int ReadEntries(std::unique_ptr<HostEntryReader>& out) = 0;

  // The status of entry `name` itself (a link is not followed), as current
  // as the file system gives a status.
  virtual int StatEntry(std::string_view name, HostFileStatus& out) = 0;

  // The same, its type and mode only, where an answer that the host holds
  // may do however old it is (a network file system's attributes cached
  // with a listing): only for sorting names that a current status checks
  // before anything is done with them.
  virtual int CachedStatEntry(std::string_view name, HostFileStatus& out) = 0;

  // Opens entry `name` for reading its contents: never through a link
  // (ELOOP), never as a controlling terminal, without waiting for a device
  // or a pipe, without updating its access time where the host allows it;
  // tells the host that it will be read from start to end.
  virtual int OpenFile(std::string_view name, std::unique_ptr<HostFile>& out) = 0;

  // Removes the non-directory entry `name` (a link itself, not its target).
  // On success `name_stays` tells whether the host says the name still
  // stands all the same.
  virtual int RemoveEntry(std::string_view name, bool& name_stays) = 0;

  // The status of this directory itself.
  virtual int Identify(FileIdentity& out) = 0;

  // The status of this directory itself.
  virtual int Describe(HostDirectoryStatus& out) = 0;

  // Opens the directory entry `name` (one component) without following a
  // link: a link, or anything else but a directory, gives ENOTDIR.
  virtual int OpenOwnDirectory(std::string_view name, std::unique_ptr<HostDirectory>& out) = 0;

  // The same, and with `same_mount` only a directory on this one's mount: a
  // mount point under `name` (a bind mount's included) gives EXDEV.
  virtual int OpenSubdirectory(std::string_view name, bool same_mount,
                               std::unique_ptr<HostDirectory>& out) = 0;

  // Makes the directory `name`, which only its owner may enter (mode 0700).
  virtual int MakeDirectory(std::string_view name) = 0;

  // Makes the new ordinary file `name` (never one that exists: EEXIST),
  // readable and writable by its owner alone, and writes `contents` into it
  // whole. A failure after the file was made removes it again.
  virtual int CreateFile(std::string_view name, std::string_view contents) = 0;

  // Gives entry `name` the name `new_name` in directory `to`, on the same
  // file system, in one step: never a copy, never over an existing entry
  // (EEXIST), and another file system gives EXDEV. Where the file system
  // has no such step, the file is linked under `new_name` and then loses
  // `name`, but only while `name` is still that file: another file that
  // takes the name in between stays, and the move is done all the same.
  virtual int MoveEntry(std::string_view name, HostDirectory& to, std::string_view new_name) = 0;

  // Whether the user that the program runs for may make and remove entries
  // here, as the directory's permissions say: 0, or the errno that such a
  // change would meet (EACCES, EROFS).
  virtual int CheckWritable() = 0;

  // The absolute host path of this directory as it stands now.
  virtual int Path(std::string& out) = 0;

  // Takes an advisory lock on this directory, shared or exclusive, held
  // until this object goes; never waits: EWOULDBLOCK when another holder's
  // lock is in the way.
  virtual int Lock(bool exclusive) = 0;

  // Whether this directory is on an overlay file system.
  virtual int OnOverlay(bool& overlay) = 0;

  // Whether entry `name` itself (a link is not followed) carries the
  // extended attribute `attribute`. One that the host hides from this user
  // reads as absent, as the kernel gives it.
  virtual int HasAttribute(std::string_view name, const char* attribute, bool& present) = 0;
};

// What the host's overlays do unless their mount says otherwise, and whether
// this program may read their trusted.* marks.
struct HostOverlayDefaults {
  // Whether an overlay copies up metadata alone (metacopy); true when the
  // host cannot tell.
  bool metacopy = true;
  // Whether a trusted.* attribute that reads as absent is absent, rather
  // than hidden from an unprivileged user.
  bool reads_trusted_attributes = false;
};

// The user that the program runs for, as far as a trash needs it.
struct HostUser {
  uint32_t uid = 0;
  // The absolute path of the user's data folder, where the home trash
  // lives: $XDG_DATA_HOME, or ~/.local/share when that is unset, empty or
  // not absolute; empty when there is no home either.
  std::string data_home;
};

// What two status calls on entries of one name gave: each its status or
// error, the second's left at ENOENT when it was not asked.
struct HostStatusPair {
  HostFileStatus first;
  int first_error = 0;
  HostFileStatus second;
  int second_error = ENOENT;
};

class Host {
 public:
  virtual ~Host() = default;
  virtual int OpenRoot(std::unique_ptr<HostDirectory>& out) = 0;
  virtual int OpenWorkingDirectory(std::unique_ptr<HostDirectory>& out) = 0;
  virtual HostUser User() = 0;
  // The local time now, as YYYY-MM-DDThh:mm:ss.
  virtual std::string LocalTimeNow() = 0;
  // The kernel's table of mounts, as /proc/self/mountinfo gives it.
  virtual int ReadMountTable(std::string& out) = 0;
  virtual HostOverlayDefaults OverlayDefaults() = 0;
  // The most descriptors the process may hold open at once; this default
  // knows no limit.
  virtual size_t DescriptorLimit() { return SIZE_MAX; }

  // StatEntry of `name` in `first`, and in `second` unless the first gave
  // no ordinary file. A host may make both calls at once, the second then
  // always; this default makes them one after the other.
  virtual HostStatusPair StatEntries(HostDirectory& first, HostDirectory& second,
                                     std::string_view name) {
    HostStatusPair pair;
    pair.first_error = first.StatEntry(name, pair.first);
    if (pair.first_error == 0 && pair.first.type == HostFileType::kRegular) {
      pair.second_error = second.StatEntry(name, pair.second);
    }
    return pair;
  }

  // Whether the statuses of entries of these two directories are round
  // trips to a server, each of which others, made from other threads in
  // other directories, need not wait for, as far as the host can tell from
  // the statuses taken so far; this default: never.
  virtual bool StatusesAreRoundTrips(HostDirectory& /*first*/, HostDirectory& /*second*/) {
    return false;
  }
};
