#include "platform/console/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/shared/break_monitor.h"
#include "platform/shared/dos_error.h"

namespace {

// Waits until `fd` is ready for `events` (for descriptors opened non-blocking).
void WaitReady(int fd, short events) {
  struct pollfd ready = {fd, events, 0};
  poll(&ready, 1, -1);
}

}  // namespace

void WriteAll(int fd, std::string_view bytes, OnInterrupt on_interrupt) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (errno == EINTR) {
      if (on_interrupt == OnInterrupt::kCheckBreak) CheckBreak();
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitReady(fd, POLLOUT);
    } else {
      throw DosError(kDeviceFault);
    }
  }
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
  if (got >= 0) return static_cast<std::size_t>(got);
  if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) throw DosError(kDeviceIoError);
  return std::nullopt;
}
