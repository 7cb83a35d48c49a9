// Reading and writing host file descriptors for the console: whole writes
// despite interruptions and short writes, writes and reads that a break
// request ends, a terminal's hang-up seen as SIGHUP, and the DOS error
// numbers of their failures.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Writes `bytes` until all are written or a break request stops the writing: a
// write that waits for the output (a pipe nobody reads, a terminal paused by
// Ctrl+S) is interrupted by the break's signal, and once a break has been
// noticed (BreakNoticed) the output is given only a short time, counted from
// the first such write of the run, to take the rest. Gives how many bytes were
// written. A failure (no space, a closed pipe, an I/O error) is a device
// failure: DosError kDeviceFault; a terminal that has hung up is first noted as
// SIGHUP (NoteHangUp).
std::size_t WriteUntilBreak(int fd, std::string_view bytes);

// Writes all of `bytes`. When a break request stops the writing it is acted on
// (CheckBreak); when it had been acted on already, what the output did not take
// is a device failure: DosError kDeviceFault.
void WriteAll(int fd, std::string_view bytes);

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
