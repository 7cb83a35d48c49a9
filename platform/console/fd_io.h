// Reading and writing host file descriptors for the console: whole writes
// despite interruptions and short writes, writes and reads that a break
// request ends at any moment, a terminal's hang-up seen as SIGHUP, and the
// DOS error numbers of their failures.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/shared/break_monitor.h"

// An output that the console writes to (its standard output, its terminal,
// its error stream), set up once so that it is written without ever waiting
// in a write itself: a pipe or terminal through a descriptor of its own
// opened non-blocking on the same file (setting O_NONBLOCK on `fd` would set
// it for every process that shares it, the shell included), a socket with
// MSG_DONTWAIT. The waits for it are then polls that let the break signals
// in for the wait alone, so that none can come between the last look at the
// break requests and a wait that does not end. A file, a disk or a device
// such as /dev/null takes its bytes at once and is written as it stands.
class OutputChannel {
 public:
  explicit OutputChannel(int fd);
  ~OutputChannel();
  OutputChannel(const OutputChannel&) = delete;
  OutputChannel& operator=(const OutputChannel&) = delete;

  int fd() const { return fd_; }
  // The descriptor to wait on for room in the output.
  int ready_fd() const { return own_ >= 0 ? own_ : fd_; }
  // Whether it can be written without waiting for it at all; when it cannot,
  // the output's grace after a break writes nothing to it.
  bool waits_never() const { return kind_ != Kind::kWaitFirst; }

  // As write(2), with `held` holding the break signals; EAGAIN when the
  // output takes nothing now. A file is written with the signals let in, so
  // that a file system that hangs can still be broken into. An output that
  // cannot be written without waiting (its descriptor of its own could not
  // be opened) is first waited for, then given at most PIPE_BUF bytes, which
  // a pipe that has room takes whole, with the signals let in.
  ssize_t Write(std::string_view bytes, const BreaksHeld& held) const;

 private:
  enum class Kind { kFile, kSocket, kOwnDescriptor, kWaitFirst };

  int fd_;
  int own_ = -1;  // with kOwnDescriptor
  Kind kind_ = Kind::kFile;
};

// Writes `bytes` until all are written or a break request stops the writing:
// a wait for the output (a pipe nobody reads, a terminal paused by Ctrl+S)
// ends on a break signal that comes at any moment, and once a break has been
// noticed (BreakNoticed) the output is given only a short time, counted from
// the first such write of the run, to take the rest. Gives how many bytes
// were written. A failure (no space, a closed pipe, an I/O error) is a device
// failure: DosError kDeviceFault; a terminal that has hung up is first noted
// as SIGHUP (NoteHangUp).
std::size_t WriteUntilBreak(const OutputChannel& output, std::string_view bytes);

// Writes all of `bytes`. When a break request stops the writing it is acted
// on (CheckBreak); when it had been acted on already, what the output did not
// take is a device failure: DosError kDeviceFault.
void WriteAll(const OutputChannel& output, std::string_view bytes);

// Reads what is there, up to `size` bytes, waiting for at least one; 0 at the
// end of the input. An interrupted wait is a check point. A failure: DosError
// kDeviceIoError.
std::size_t ReadSome(int fd, char* buffer, std::size_t size);

// One read of `fd`, which a wait found ready: what is there, up to `size`
// bytes, 0 at the end of the input, or nothing when the read was interrupted (a
// signal, a stop and continue) or found nothing after all, so that the caller
// can look at what the signal noted before it waits again. A failure: DosError
// kDeviceIoError.
std::optional<std::size_t> ReadReady(int fd, char* buffer, std::size_t size);

// When `fd` is a terminal that has hung up (its other side closed, a modem
// line dropped) and SIGHUP is one of the break signals, records a break
// request for SIGHUP, as the signal that the hang-up sends may come later
// than the read or write that saw it; gives whether it did.
bool NoteHangUp(int fd);
