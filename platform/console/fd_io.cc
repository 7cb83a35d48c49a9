#include "platform/console/fd_io.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/shared/break_monitor.h"
#include "platform/shared/dos_error.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long in all the output may take, once a break has been noticed, to
// take what is still to be written ("*Rupture*", the key prompt, what a
// redirected output held back): a terminal or pipe that is merely slow gets
// it all, one that nobody reads does not hold the run.
constexpr auto kOutputGrace = std::chrono::milliseconds(500);
// The longest single wait within that time.
constexpr int kGraceStepMs = 20;

// Waits until `fd` is ready for `events` (for descriptors opened
// non-blocking); a break's signal ends the wait.
void WaitReady(int fd, short events) {
  struct pollfd ready = {fd, events, 0};
  poll(&ready, 1, -1);
}

// The end of the output's grace, counted from the first call.
Clock::time_point GraceEnd() {
  static const Clock::time_point end = Clock::now() + kOutputGrace;
  return end;
}

// Writes to a descriptor without ever waiting in the write itself: a pipe or
// terminal through a descriptor of its own opened non-blocking on the same
// file (setting O_NONBLOCK on `fd` would set it for every process that
// shares it, the shell included), a socket with MSG_DONTWAIT, a file or disk
// as it stands, since they take their bytes at once.
class WriteWithoutWaiting {
 public:
  explicit WriteWithoutWaiting(int fd) : fd_(fd) {
    struct stat status;
    if (fstat(fd, &status) != 0) return;
    const int flags = fcntl(fd, F_GETFL);
    if (S_ISSOCK(status.st_mode)) {
      kind_ = Kind::kSocket;
    } else if (S_ISREG(status.st_mode) || S_ISBLK(status.st_mode) ||
               (flags != -1 && (flags & O_NONBLOCK) != 0)) {
      kind_ = Kind::kAsItStands;
    } else {
      char path[32];
      std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
      own_ = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (own_ >= 0) kind_ = Kind::kOwnDescriptor;
    }
  }
  ~WriteWithoutWaiting() {
    if (own_ >= 0) close(own_);
  }
  WriteWithoutWaiting(const WriteWithoutWaiting&) = delete;
  WriteWithoutWaiting& operator=(const WriteWithoutWaiting&) = delete;

  // Whether the output can be written without waiting at all; when it
  // cannot, nothing is written to it.
  bool usable() const { return kind_ != Kind::kNone; }
  int fd() const { return own_ >= 0 ? own_ : fd_; }

  // As write(2); EAGAIN when the output takes nothing now.
  ssize_t Write(std::string_view bytes) const {
    if (kind_ == Kind::kSocket) {
      return send(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    return write(fd(), bytes.data(), bytes.size());
  }

 private:
  enum class Kind { kNone, kAsItStands, kSocket, kOwnDescriptor };
  int fd_;
  int own_ = -1;
  Kind kind_ = Kind::kNone;
};

// Writes what the output takes of `bytes` before the grace ends; gives how
// many bytes went.
std::size_t WriteWithinGrace(int fd, std::string_view bytes) {
  const Clock::time_point end = GraceEnd();
  const WriteWithoutWaiting output(fd);
  if (!output.usable()) return 0;
  std::size_t done = 0;
  bool stalled = false;  // the output said it was ready, then took nothing
  while (done < bytes.size()) {
    const ssize_t written = output.Write(bytes.substr(done));
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      stalled = false;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      if (NoteHangUp(fd)) break;
      throw DosError(kDeviceFault);
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    const int wait = static_cast<int>(std::min<long>(left, kGraceStepMs));
    struct pollfd ready = {output.fd(), POLLOUT, 0};
    // A terminal can say it is ready and still take nothing: then sleep.
    poll(stalled ? nullptr : &ready, stalled ? 0 : 1, wait);
    stalled = true;
  }
  return done;
}

}  // namespace

std::size_t WriteUntilBreak(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (BreakNoticed()) return done + WriteWithinGrace(fd, bytes.substr(done));
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written >= 0) {
      done += static_cast<std::size_t>(written);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitReady(fd, POLLOUT);
    } else if (errno != EINTR) {
      if (NoteHangUp(fd)) return done;
      throw DosError(kDeviceFault);
    }
  }
  return done;
}

void WriteAll(int fd, std::string_view bytes) {
  if (WriteUntilBreak(fd, bytes) == bytes.size()) return;
  CheckBreak();
  throw DosError(kDeviceFault);
}

std::size_t ReadSome(int fd, char* buffer, std::size_t size) {
  for (;;) {
    WaitForInputOrBreak(fd, -1);
    // Interrupted, or nothing there after all: the next round checks for a
    // break and waits again.
    if (const std::optional<std::size_t> got = ReadReady(fd, buffer, size)) return *got;
  }
}

std::optional<std::size_t> ReadReady(int fd, char* buffer, std::size_t size) {
  const ssize_t got = read(fd, buffer, size);
  if (got > 0) return static_cast<std::size_t>(got);
  const bool interrupted = got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK);
  if (interrupted) return std::nullopt;
  // The end of a terminal's input, or its failure, is its hang-up when it has
  // hung up: the run ends as SIGHUP ends it, whichever the program sees first.
  if (NoteHangUp(fd)) CheckBreak();
  if (got < 0) throw DosError(kDeviceIoError);
  return 0;
}

bool NoteHangUp(int fd) {
  if (!BreakSignalCaught(SIGHUP)) return false;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  struct pollfd hung_up = {fd, 0, 0};  // a hang-up is reported whatever is asked
  if (poll(&hung_up, 1, 0) != 1 || (hung_up.revents & POLLHUP) == 0) return false;
  if (PendingBreak() == 0) RequestBreak(SIGHUP);
  return true;
}
