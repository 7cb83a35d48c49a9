#include "platform/console/fd_io.h"

#include <fcntl.h>
#include <limits.h>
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

// The end of the output's grace, counted from the first call.
Clock::time_point GraceEnd() {
  static const Clock::time_point end = Clock::now() + kOutputGrace;
  return end;
}

}  // namespace

OutputChannel::OutputChannel(int fd) : fd_(fd) {
  const int flags = fcntl(fd, F_GETFL);
  int type = 0;
  socklen_t size = sizeof type;
  // A descriptor that cannot be written to fails its write as it stands.
  if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY) return;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0) {
    kind_ = Kind::kSocket;
    return;
  }
  if (fcntl(fd, F_GETPIPE_SZ) == -1 && !isatty(fd)) return;
  char path[32];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  own_ = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  kind_ = own_ >= 0 ? Kind::kOwnDescriptor : Kind::kWaitFirst;
}

OutputChannel::~OutputChannel() {
  if (own_ >= 0) close(own_);
}

ssize_t OutputChannel::Write(std::string_view bytes, const BreaksHeld& held) const {
  switch (kind_) {
    case Kind::kFile: return held.LetIn([&] { return write(fd_, bytes.data(), bytes.size()); });
    case Kind::kSocket: return send(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    case Kind::kOwnDescriptor: return write(own_, bytes.data(), bytes.size());
    case Kind::kWaitFirst: break;
  }
  struct pollfd ready = {fd_, POLLOUT, 0};
  if (held.Poll(&ready, 1, -1) < 0) return -1;
  const std::size_t size = std::min<std::size_t>(bytes.size(), PIPE_BUF);
  return held.LetIn([&] { return write(fd_, bytes.data(), size); });
}

namespace {

// Writes what the output takes of `bytes` before the grace ends; gives how
// many bytes went.
std::size_t WriteWithinGrace(const OutputChannel& output, const BreaksHeld& held,
                             std::string_view bytes) {
  const Clock::time_point end = GraceEnd();
  if (!output.waits_never()) return 0;
  std::size_t done = 0;
  bool stalled = false;  // the output said it was ready, then took nothing
  while (done < bytes.size()) {
    const ssize_t written = output.Write(bytes.substr(done), held);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      stalled = false;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      if (NoteHangUp(output.fd())) break;
      throw DosError(kDeviceFault);
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    const int wait = static_cast<int>(std::min<long>(left, kGraceStepMs));
    struct pollfd ready = {output.ready_fd(), POLLOUT, 0};
    // A terminal can say it is ready and still take nothing: then sleep.
    held.Poll(stalled ? nullptr : &ready, stalled ? 0 : 1, wait);
    stalled = true;
  }
  return done;
}

}  // namespace

std::size_t WriteUntilBreak(const OutputChannel& output, std::string_view bytes) {
  if (bytes.empty()) return 0;
  const BreaksHeld held;
  std::size_t done = 0;
  bool stalled = false;  // the output said it was ready, then took nothing
  while (done < bytes.size()) {
    if (BreakNoticed()) return done + WriteWithinGrace(output, held, bytes.substr(done));
    const ssize_t written = output.Write(bytes.substr(done), held);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      stalled = false;
    } else if (written == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
      // The wait lets a break signal in, and ends on it. A terminal can say
      // it is ready and still take nothing: then sleep a moment instead.
      struct pollfd ready = {output.ready_fd(), POLLOUT, 0};
      const int count =
          held.Poll(stalled ? nullptr : &ready, stalled ? 0 : 1, stalled ? kGraceStepMs : -1);
      stalled = count > 0;
    } else if (errno != EINTR) {
      if (NoteHangUp(output.fd())) return done;
      throw DosError(kDeviceFault);
    }
  }
  return done;
}

void WriteAll(const OutputChannel& output, std::string_view bytes) {
  if (WriteUntilBreak(output, bytes) == bytes.size()) return;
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
