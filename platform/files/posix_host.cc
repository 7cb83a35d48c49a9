#include "platform/files/posix_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kPathFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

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

// Reads with getdents64 into a buffer that starts small, so that a listing
// that stops after one name stays cheap, and grows for long listings.
class PosixEntryReader : public HostEntryReader {
 public:
  explicit PosixEntryReader(int fd) : fd_(fd), buffer_(kFirstBuffer) {}

  int Next(HostEntry& entry, bool& at_end) override {
    if (offset_ >= filled_) {
      if (const int error = Fill()) return error;
      if (filled_ == 0) {
        at_end = true;
        return 0;
      }
    }
    const char* record = buffer_.data() + offset_;
    unsigned short length;
    memcpy(&length, record + kRecordLengthAt, sizeof length);
    offset_ += length;
    entry.name = std::string_view(record + kNameAt);
    entry.type = TypeOfDirent(static_cast<unsigned char>(record[kTypeAt]));
    at_end = false;
    return 0;
  }

 private:
  static constexpr size_t kFirstBuffer = 4 * 1024;
  static constexpr size_t kLargestBuffer = 256 * 1024;

  int Fill() {
    if (filled_ > 0 && buffer_.size() < kLargestBuffer) buffer_.resize(buffer_.size() * 2);
    offset_ = 0;
    filled_ = 0;
    const long got = syscall(SYS_getdents64, fd_.get(), buffer_.data(), buffer_.size());
    if (got < 0) return errno == ENOENT ? 0 : errno;  // ENOENT: removed meanwhile
    filled_ = static_cast<size_t>(got);
    return 0;
  }

  Descriptor fd_;
  std::vector<char> buffer_;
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
    if (fstat(fd_.get(), &status) != 0) return errno;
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

class PosixDirectory : public HostDirectory {
 public:
  explicit PosixDirectory(int fd) : fd_(fd) {}
  ~PosixDirectory() override {
    if (lock_fd_ >= 0) close(lock_fd_);
  }
  PosixDirectory(const PosixDirectory&) = delete;
  PosixDirectory& operator=(const PosixDirectory&) = delete;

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
    if (fstatat(fd_.get(), CName(name).get(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno;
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

  int RemoveEntry(std::string_view name) override {
    return unlinkat(fd_.get(), CName(name).get(), 0) == 0 ? 0 : errno;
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

  int Identify(FileIdentity& out) override {
    struct stat status;
    if (fstat(fd_.get(), &status) != 0) return errno;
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

  static int OpenAt(int at, const char* path, std::unique_ptr<HostDirectory>& out) {
    const int fd = openat(at, path, kPathFlags);
    if (fd < 0) return errno;
    out = std::make_unique<PosixDirectory>(fd);
    return 0;
  }

 private:
  Descriptor fd_;
  int lock_fd_ = -1;
};

}  // namespace

int PosixHost::OpenRoot(std::unique_ptr<HostDirectory>& out) {
  return PosixDirectory::OpenAt(AT_FDCWD, "/", out);
}

int PosixHost::OpenWorkingDirectory(std::unique_ptr<HostDirectory>& out) {
  return PosixDirectory::OpenAt(AT_FDCWD, ".", out);
}
