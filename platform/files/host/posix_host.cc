#include "platform/files/host/posix_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/host/side_call.h"
#include "platform/shared/break_monitor.h"

namespace {

constexpr int kPathFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// A status call that a signal cut short (a network file system lets one end
// its wait for the server) is made again, unless the signal asked for a
// break, which the caller then acts on. Gives 0 or the call's errno.
template <typename StatusCall>
int RetriedStatus(StatusCall call) {
  while (call() != 0) {
    if (errno != EINTR || PendingBreak() != 0) return errno;
  }
  return 0;
}

HostFileType TypeOfMode(mode_t mode) {
  if (S_ISREG(mode)) return HostFileType::kRegular;
  if (S_ISDIR(mode)) return HostFileType::kDirectory;
  if (S_ISLNK(mode)) return HostFileType::kSymlink;
  return HostFileType::kOther;
}

FileIdentity IdentityOf(const struct stat& status) {
  FileIdentity identity;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.change_seconds = status.st_ctim.tv_sec;
  identity.change_nanoseconds = status.st_ctim.tv_nsec;
  identity.modification_seconds = status.st_mtim.tv_sec;
  identity.modification_nanoseconds = status.st_mtim.tv_nsec;
  identity.size = static_cast<uint64_t>(status.st_size);
  identity.links = status.st_nlink;
  return identity;
}

void FillStatus(const struct stat& status, HostFileStatus& out) {
  out.type = TypeOfMode(status.st_mode);
  out.owner_writable = (status.st_mode & S_IWUSR) != 0;
  out.identity = IdentityOf(status);
}

HostFileType TypeOfDirent(unsigned char d_type) {
  switch (d_type) {
    case DT_REG: return HostFileType::kRegular;
    case DT_DIR: return HostFileType::kDirectory;
    case DT_LNK: return HostFileType::kSymlink;
    case DT_UNKNOWN: return HostFileType::kUnknown;
    default: return HostFileType::kOther;
  }
}

// Owns one file descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A name with the closing NUL that the system calls take, on the stack for
// every name a directory can hold, so that acting on a name costs no
// allocation.
class CName {
 public:
  explicit CName(std::string_view name) {
    if (name.size() < sizeof buffer_) {
      memcpy(buffer_, name.data(), name.size());
      buffer_[name.size()] = '\0';
      text_ = buffer_;
    } else {
      longer_.assign(name);
      text_ = longer_.c_str();
    }
  }
  CName(const CName&) = delete;
  CName& operator=(const CName&) = delete;
  const char* get() const { return text_; }

 private:
  char buffer_[256];
  std::string longer_;
  const char* text_;
};

// Where getdents64 puts the fields of each record: inode (8 bytes), offset
// (8), record length (2), type (1), then the name with its closing NUL.
constexpr size_t kRecordLengthAt = 16;
constexpr size_t kTypeAt = 18;
constexpr size_t kNameAt = 19;

// Reads with getdents64 into a large buffer, which grows for long listings:
// every listing is read through, and each call is a round trip to the file
// system (a network one's included), so that the fewer the better. The
// buffer is never cleared: getdents64 writes what is read of it.
class PosixEntryReader : public HostEntryReader {
 public:
  explicit PosixEntryReader(int fd)
      : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(kFirstBuffer)) {}

  int Next(HostEntry& entry, bool& at_end) override {
    if (offset_ >= filled_) {
      if (const int error = Fill()) return error;
      if (filled_ == 0) {
        at_end = true;
        return 0;
      }
    }
    const char* record = buffer_.get() + offset_;
    unsigned short length;
    memcpy(&length, record + kRecordLengthAt, sizeof length);
    offset_ += length;
    entry.name = std::string_view(record + kNameAt);
    entry.type = TypeOfDirent(static_cast<unsigned char>(record[kTypeAt]));
    at_end = false;
    return 0;
  }

 private:
  static constexpr size_t kFirstBuffer = 64 * 1024;
  static constexpr size_t kLargestBuffer = 1024 * 1024;

  int Fill() {
    // A buffer that the last call filled more than half of is the sign of
    // a long listing, which gets a larger one.
    if (filled_ > size_ / 2 && size_ < kLargestBuffer) {
      size_ *= 2;
      buffer_ = std::make_unique_for_overwrite<char[]>(size_);
    }
    offset_ = 0;
    filled_ = 0;
    const long got = syscall(SYS_getdents64, fd_.get(), buffer_.get(), size_);
    if (got < 0) return errno == ENOENT ? 0 : errno;  // ENOENT: removed meanwhile
    filled_ = static_cast<size_t>(got);
    return 0;
  }

  Descriptor fd_;
  std::unique_ptr<char[]> buffer_;
  size_t size_ = kFirstBuffer;
  size_t offset_ = 0;
  size_t filled_ = 0;
};

// O_NONBLOCK: a device or a pipe put under the name since its status was
// taken is never waited on; reading an ordinary file does not heed it.
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

class PosixFile : public HostFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}

  int Status(HostFileStatus& out) override {
    struct stat status;
    const int error = RetriedStatus([&] { return fstat(fd_.get(), &status); });
    if (error != 0) return error;
    FillStatus(status, out);
    return 0;
  }

  int Read(char* buffer, size_t size, size_t& got) override {
    const ssize_t count = read(fd_.get(), buffer, size);
    if (count < 0) return errno;
    got = static_cast<size_t>(count);
    return 0;
  }

 private:
  Descriptor fd_;
};

// File systems whose calls are round trips to a server (statfs magic
// numbers): NFS, SMB/CIFS, FUSE (sshfs and the like), Ceph, AFS, Coda, 9P.
bool IsNetworkFileSystem(int fd) {
  struct statfs status;
  if (fstatfs(fd, &status) != 0) return false;
  switch (static_cast<unsigned long>(status.f_type)) {
    case 0x6969UL:      // NFS
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x517BUL:      // SMB
    case 0x65735546UL:  // FUSE
    case 0x00C36400UL:  // Ceph
    case 0x5346414FUL:  // AFS
    case 0x73757245UL:  // Coda
    case 0x01021997UL:  // 9P
      return true;
    default: return false;
  }
}

class PosixDirectory : public HostDirectory {
 public:
  explicit PosixDirectory(int fd) : fd_(fd) {}
  ~PosixDirectory() override {
    if (lock_fd_ >= 0) close(lock_fd_);
  }
  PosixDirectory(const PosixDirectory&) = delete;
  PosixDirectory& operator=(const PosixDirectory&) = delete;

  // Whether the directory is on a network file system, asked once (by
  // whichever thread asks first: each gives the same answer).
  bool OnNetwork() {
    int network = network_.load(std::memory_order_relaxed);
    if (network < 0) {
      network = IsNetworkFileSystem(fd_.get()) ? 1 : 0;
      network_.store(network, std::memory_order_relaxed);
    }
    return network == 1;
  }

  int OpenDirectory(std::string_view name, std::unique_ptr<HostDirectory>& out) override {
    return OpenAt(fd_.get(), CName(name).get(), out);
  }

  int ReadEntries(std::unique_ptr<HostEntryReader>& out) override {
    const int fd = openat(fd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    out = std::make_unique<PosixEntryReader>(fd);
    return 0;
  }

  int StatEntry(std::string_view name, HostFileStatus& out) override {
    struct stat status;
    const CName c_name(name);
    const int error = RetriedStatus(
        [&] { return fstatat(fd_.get(), c_name.get(), &status, AT_SYMLINK_NOFOLLOW); });
    if (error != 0) return error;
    FillStatus(status, out);
    return 0;
  }

  int OpenFile(std::string_view name, std::unique_ptr<HostFile>& out) override {
    const CName path(name);
    int fd = OpenForReading(path.get(), kReadFlags | O_NOATIME);
    // Only the file's owner (or a privileged user) may keep its access time.
    if (fd < 0 && errno == EPERM) fd = OpenForReading(path.get(), kReadFlags);
    if (fd < 0) return errno;
    // Only advice: a host that does not take it reads all the same.
    (void)posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    out = std::make_unique<PosixFile>(fd);
    return 0;
  }

  // A file system that keeps attributes (NFS, FUSE) answers from what it
  // holds, without a round trip to its server; a local one answers as
  // fstatat does.
  int CachedStatEntry(std::string_view name, HostFileStatus& out) override {
    struct statx status;
    const CName c_name(name);
    const int error = RetriedStatus([&] {
      return statx(fd_.get(), c_name.get(), AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC,
                   STATX_TYPE | STATX_MODE, &status);
    });
    if (error != 0) return error;
    out.type = TypeOfMode(status.stx_mode);
    out.owner_writable = (status.stx_mode & S_IWUSR) != 0;
    return 0;
  }

  // A successful unlinkat has taken the name out of the directory: no
  // status is asked to see it gone.
  int RemoveEntry(std::string_view name, bool& name_stays) override {
    if (unlinkat(fd_.get(), CName(name).get(), 0) != 0) return errno;
    name_stays = false;
    return 0;
  }

  // An O_PATH descriptor takes no lock: the directory is opened again for
  // reading, through "." of the one held, which is that same directory.
  int Lock(bool exclusive) override {
    if (lock_fd_ < 0) {
      lock_fd_ = openat(fd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (lock_fd_ < 0) return errno;
    }
    const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    while (flock(lock_fd_, operation) != 0) {
      if (errno != EINTR) return errno;
    }
    return 0;
  }

  int OnOverlay(bool& overlay) override {
    constexpr unsigned long kOverlayMagic = 0x794C7630UL;
    struct statfs status;
    if (fstatfs(fd_.get(), &status) != 0) return errno;
    overlay = static_cast<unsigned long>(status.f_type) == kOverlayMagic;
    return 0;
  }

  // No *at call reads an attribute: the entry is reached through the
  // descriptor's own link in /proc, which an O_PATH descriptor has too.
  int HasAttribute(std::string_view name, const char* attribute, bool& present) override {
    std::string path = "/proc/self/fd/" + std::to_string(fd_.get()) + "/";
    path.append(name);
    present = lgetxattr(path.c_str(), attribute, nullptr, 0) >= 0;
    if (present || errno == ENODATA || errno == ENOTSUP) return 0;
    return errno;
  }

  int Identify(FileIdentity& out) override {
    struct stat status;
    const int error = RetriedStatus([&] { return fstat(fd_.get(), &status); });
    if (error != 0) return error;
    out = IdentityOf(status);
    return 0;
  }

  int OpenForReading(const char* name, int flags) const {
    int fd;
    do {
      fd = openat(fd_.get(), name, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
  }

  // The mount comes from statx where the kernel gives it (5.8 and later), so
  // that two mounts of one file system (a bind mount) are told apart.
  int Describe(HostDirectoryStatus& out) override {
    struct statx status;
    if (statx(fd_.get(), "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW,
              STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO | STATX_MNT_ID, &status) != 0) {
      return errno;
    }
    out.device = makedev(status.stx_dev_major, status.stx_dev_minor);
    out.inode = status.stx_ino;
    out.mount = (status.stx_mask & STATX_MNT_ID) != 0 ? status.stx_mnt_id : 0;
    out.owner = status.stx_uid;
    out.sticky = (status.stx_mode & S_ISVTX) != 0;
    return 0;
  }

  int OpenOwnDirectory(std::string_view name, std::unique_ptr<HostDirectory>& out) override {
    const int fd = openat(fd_.get(), CName(name).get(), kPathFlags | O_NOFOLLOW);
    if (fd < 0) return errno == ELOOP ? ENOTDIR : errno;
    out = std::make_unique<PosixDirectory>(fd);
    return 0;
  }

  // openat2 lets the kernel refuse a mount point, a bind mount's included;
  // a kernel without it (before 5.6) has the two mounts compared instead.
  int OpenSubdirectory(std::string_view name, bool same_mount,
                       std::unique_ptr<HostDirectory>& out) override {
    const CName c_name(name);
    int fd;
    if (same_mount) {
      struct open_how how {};
      how.flags = kPathFlags | O_NOFOLLOW;
      how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
      fd = static_cast<int>(syscall(SYS_openat2, fd_.get(), c_name.get(), &how, sizeof how));
      if (fd < 0 && errno == ENOSYS) fd = OpenOnSameMount(c_name.get());
    } else {
      fd = openat(fd_.get(), c_name.get(), kPathFlags | O_NOFOLLOW);
    }
    if (fd < 0) return errno == ELOOP ? ENOTDIR : errno;
    out = std::make_unique<PosixDirectory>(fd);
    return 0;
  }

  int MakeDirectory(std::string_view name) override {
    return mkdirat(fd_.get(), CName(name).get(), 0700) == 0 ? 0 : errno;
  }

  int CreateFile(std::string_view name, std::string_view contents) override {
    const CName c_name(name);
    int fd;
    do {
      fd = openat(fd_.get(), c_name.get(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    int error = WriteWhole(fd, contents);
    // Linux frees the descriptor whatever close gives; a failure still means
    // the contents may not be there.
    if (close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) unlinkat(fd_.get(), c_name.get(), 0);
    return error;
  }

  // renameat2 with RENAME_NOREPLACE where the file system takes it; where it
  // does not (NFS, some FUSE file systems: EINVAL), a hard link made under
  // the new name (which never replaces either) and the old name removed,
  // once it is seen to be still the file linked.
  int MoveEntry(std::string_view name, HostDirectory& to, std::string_view new_name) override {
    const int to_fd = static_cast<PosixDirectory&>(to).fd_.get();
    const CName from(name);
    const CName into(new_name);
    if (renameat2(fd_.get(), from.get(), to_fd, into.get(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (linkat(fd_.get(), from.get(), to_fd, into.get(), 0) != 0) return errno;
    // Another program may have put another file under the old name since
    // the link: that file is none of the move's and stays. The one linked
    // is in the trash then, as if it had been renamed just before.
    struct stat linked;
    if (fstatat(to_fd, into.get(), &linked, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    struct stat standing;
    if (fstatat(fd_.get(), from.get(), &standing, AT_SYMLINK_NOFOLLOW) != 0) {
      const int error = errno;
      // Nothing there, or the new name is the file's only one left.
      if (error == ENOENT || linked.st_nlink == 1) return 0;
      unlinkat(to_fd, into.get(), 0);  // the file keeps its first name
      return error;
    }
    if (standing.st_dev != linked.st_dev || standing.st_ino != linked.st_ino) return 0;
    if (unlinkat(fd_.get(), from.get(), 0) != 0) {
      const int error = errno;
      unlinkat(to_fd, into.get(), 0);  // the file keeps its first name
      return error;
    }
    return 0;
  }

  int CheckWritable() override {
    return faccessat(fd_.get(), ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
  }

  // The kernel's path of the descriptor, taken only when that path leads
  // back to this very directory (not one removed, or out of reach).
  int Path(std::string& out) override {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd_.get());
    std::string path(4096, '\0');
    const ssize_t length = readlink(link, path.data(), path.size());
    if (length < 0) return errno;
    if (static_cast<size_t>(length) >= path.size()) return ENAMETOOLONG;
    path.resize(static_cast<size_t>(length));
    struct stat there;
    struct stat here;
    if (path.empty() || path.front() != '/' || stat(path.c_str(), &there) != 0 ||
        fstat(fd_.get(), &here) != 0 || there.st_dev != here.st_dev ||
        there.st_ino != here.st_ino) {
      return ENOENT;
    }
    out = std::move(path);
    return 0;
  }

  // The mount of an open file: its device, and its mount where the kernel
  // tells it.
  static bool MountOf(int fd, uint64_t& device, uint64_t& mount) {
    struct statx status;
    if (statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &status) != 0) {
      return false;
    }
    device = makedev(status.stx_dev_major, status.stx_dev_minor);
    mount = (status.stx_mask & STATX_MNT_ID) != 0 ? status.stx_mnt_id : 0;
    return true;
  }

  // The subdirectory opened without following a link, then refused with
  // EXDEV when it is on another mount than this directory.
  int OpenOnSameMount(const char* name) const {
    const int fd = openat(fd_.get(), name, kPathFlags | O_NOFOLLOW);
    if (fd < 0) return fd;
    uint64_t device = 0, mount = 0, parent_device = 0, parent_mount = 0;
    if (!MountOf(fd, device, mount) || !MountOf(fd_.get(), parent_device, parent_mount)) {
      const int error = errno;
      close(fd);
      errno = error;
      return -1;
    }
    if (device != parent_device || mount != parent_mount) {
      close(fd);
      errno = EXDEV;
      return -1;
    }
    return fd;
  }

  static int WriteWhole(int fd, std::string_view contents) {
    while (!contents.empty()) {
      const ssize_t written = write(fd, contents.data(), contents.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      contents.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
  }

  static int OpenAt(int at, const char* path, std::unique_ptr<HostDirectory>& out) {
    const int fd = openat(at, path, kPathFlags);
    if (fd < 0) return errno;
    out = std::make_unique<PosixDirectory>(fd);
    return 0;
  }

 private:
  Descriptor fd_;
  int lock_fd_ = -1;
  std::atomic<int> network_ = -1;  // 1, 0, or -1 before it is asked
};

}  // namespace

int PosixHost::OpenRoot(std::unique_ptr<HostDirectory>& out) {
  return PosixDirectory::OpenAt(AT_FDCWD, "/", out);
}

int PosixHost::OpenWorkingDirectory(std::unique_ptr<HostDirectory>& out) {
  return PosixDirectory::OpenAt(AT_FDCWD, ".", out);
}

namespace {

// An absolute path from the environment, or nothing.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

HostUser PosixHost::User() {
  HostUser user;
  user.uid = getuid();
  user.data_home = AbsoluteVariable("XDG_DATA_HOME");
  if (!user.data_home.empty()) return user;
  std::string home = AbsoluteVariable("HOME");
  if (home.empty()) {
    const passwd* entry = getpwuid(user.uid);
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
      home = entry->pw_dir;
    }
  }
  if (!home.empty()) user.data_home = home + "/.local/share";
  return user;
}

std::string PosixHost::LocalTimeNow() {
  const time_t now = time(nullptr);
  struct tm local;
  char text[32];
  if (localtime_r(&now, &local) == nullptr ||
      strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local) == 0) {
    return "1970-01-01T00:00:00";
  }
  return text;
}

namespace {

// The whole of a small file of the kernel's.
int ReadWholeFile(const char* path, std::string& out) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const Descriptor owned(fd);
  out.clear();
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    out.append(buffer, static_cast<size_t>(got));
  }
}

// The trusted.* attributes are shown only to a process with CAP_SYS_ADMIN
// in the first user namespace: its effective set has bit 21, and its user
// ids are the host's own.
bool ReadsTrustedAttributes() {
  std::string status;
  std::string uid_map;
  if (ReadWholeFile("/proc/self/status", status) != 0 ||
      ReadWholeFile("/proc/self/uid_map", uid_map) != 0) {
    return false;
  }
  const size_t at = status.find("\nCapEff:");
  if (at == std::string::npos) return false;
  const unsigned long long effective = std::strtoull(status.c_str() + at + 9, nullptr, 16);
  unsigned long inside = 1, outside = 1, count = 0;
  if (std::sscanf(uid_map.c_str(), "%lu %lu %lu", &inside, &outside, &count) != 3) return false;
  return (effective & (1ULL << 21)) != 0 && inside == 0 && outside == 0 && count == 4294967295UL;
}

}  // namespace

int PosixHost::ReadMountTable(std::string& out) {
  return ReadWholeFile("/proc/self/mountinfo", out);
}

size_t PosixHost::DescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  return static_cast<size_t>(limit.rlim_cur);
}

HostOverlayDefaults PosixHost::OverlayDefaults() {
  HostOverlayDefaults defaults;
  std::string metacopy;
  if (ReadWholeFile("/sys/module/overlay/parameters/metacopy", metacopy) == 0) {
    defaults.metacopy = !metacopy.starts_with("N");
  }
  defaults.reads_trusted_attributes = ReadsTrustedAttributes();
  return defaults;
}

namespace {

// A status that takes this long is a round trip to a server, which the
// other directory's status can share; a shorter one (answered by a cache)
// costs less than handing it to the side thread.
constexpr std::chrono::microseconds kRoundTrip{1000};

}  // namespace

HostStatusPair PosixHost::StatEntries(HostDirectory& first, HostDirectory& second,
                                      std::string_view name) {
  if (overlap_ != Overlap::kAlways && !(static_cast<PosixDirectory&>(first).OnNetwork() &&
                                        static_cast<PosixDirectory&>(second).OnNetwork())) {
    return Host::StatEntries(first, second, name);
  }
  // On a network file system the pair goes to the side thread while its
  // statuses are round trips, and back to one after the other once they
  // come from a cache; the time of each decides for the next.
  const auto start = std::chrono::steady_clock::now();
  if (overlap_ != Overlap::kAlways && !overlapping_.load(std::memory_order_relaxed)) {
    HostStatusPair pair = Host::StatEntries(first, second, name);
    overlapping_.store(std::chrono::steady_clock::now() - start >= 2 * kRoundTrip,
                       std::memory_order_relaxed);
    measured_.store(true, std::memory_order_relaxed);
    return pair;
  }
  HostStatusPair pair = StatEntriesAtOnce(first, second, name);
  overlapping_.store(std::chrono::steady_clock::now() - start >= kRoundTrip,
                     std::memory_order_relaxed);
  measured_.store(true, std::memory_order_relaxed);
  return pair;
}

bool PosixHost::StatusesAreRoundTrips(HostDirectory& first, HostDirectory& second) {
  if (!static_cast<PosixDirectory&>(first).OnNetwork() ||
      !static_cast<PosixDirectory&>(second).OnNetwork()) {
    return false;
  }
  return !measured_.load(std::memory_order_relaxed) || overlapping_.load(std::memory_order_relaxed);
}

// Both status calls, the second on the side thread of the calling thread,
// always both. That side thread is made at the thread's first such call and
// ends with the thread.
HostStatusPair PosixHost::StatEntriesAtOnce(HostDirectory& first, HostDirectory& second,
                                            std::string_view name) {
  thread_local SideCall side;
  HostStatusPair pair;
  const std::function<void()> second_call = [&] {
    pair.second_error = second.StatEntry(name, pair.second);
  };
  side.Start(second_call);
  try {
    pair.first_error = first.StatEntry(name, pair.first);
  } catch (...) {
    side.Wait();
    throw;
  }
  side.Wait();
  return pair;
}
