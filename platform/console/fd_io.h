// Reading and writing host file descriptors for the console: whole writes
// despite interruptions and short writes, reads that notice a break request,
// and the DOS error numbers of their failures.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

enum class OnInterrupt {
  kCheckBreak,  // an interrupted call is a check point (CheckBreak), then goes on
  kIgnore,      // an interrupted call just goes on
};

// Writes all of `bytes`. A failure (no space, a closed pipe, an I/O error) is
// a device failure: DosError 25.
void WriteAll(int fd, std::string_view bytes, OnInterrupt on_interrupt = OnInterrupt::kCheckBreak);

// Reads what is there, up to `size` bytes, waiting for at least one; 0 at the
// end of the input. An interrupted wait is a check point. A failure: DosError 57.
std::size_t ReadSome(int fd, char* buffer, std::size_t size);

// One read of `fd`, which a wait found ready: what is there, up to `size`
// bytes, 0 at the end of the input, or nothing when the read was interrupted
// (a signal, a stop and continue) or found nothing after all, so that the
// caller can look at what the signal noted before it waits again. A failure:
// DosError 57.
std::optional<std::size_t> ReadReady(int fd, char* buffer, std::size_t size);
