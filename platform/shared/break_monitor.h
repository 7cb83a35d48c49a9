// Break requests from the host: Ctrl+C (SIGINT), Ctrl+\ (SIGQUIT, the host's
// Ctrl+Break), SIGTERM and SIGHUP are recorded when they arrive and acted on
// at the program's check points, which throw BreakRequest.
#pragma once

#include <poll.h>
#include <signal.h>

#include <atomic>
#include <cerrno>

// Records the break signals instead of letting them end the run, and ignores
// SIGPIPE (a failed write is then reported as an error). The handlers do not
// restart interrupted calls, so a blocked read, write or wait returns EINTR.
// A break signal that the program was started with ignored (nohup's SIGHUP,
// SIGINT and SIGQUIT of a background job of a shell without job control)
// stays ignored.
void InstallBreakMonitor();

// Whether `signal_number` is one of the break signals that the monitor
// records: false for one that stays ignored, and before the monitor is
// installed.
bool BreakSignalCaught(int signal_number);

// The signal of the break request waiting to be acted on, or 0.
int PendingBreak();

// Whether a break request is waiting or has been acted on: the run is then
// ending, and nothing may wait long for the output.
bool BreakNoticed();

// Records a break request as the signal handlers do (for a break that arrives
// as a key while the terminal is in raw mode, or a terminal that hangs up).
void RequestBreak(int signal_number);

// The check point: when a break request is waiting, clears it, discards the
// keys typed ahead at the terminal and throws BreakRequest with its signal.
void CheckBreak();

// In a thread that works for the main one, for its life: the check points
// take no break request, which is the main thread's to act on; they throw
// WorkStopped (work_stopped.h) instead, once `stop` holds or a break request
// is waiting, and otherwise let the work go on.
class StopsAtCheckPoints {
 public:
  explicit StopsAtCheckPoints(const std::atomic<bool>& stop);
  ~StopsAtCheckPoints();
  StopsAtCheckPoints(const StopsAtCheckPoints&) = delete;
  StopsAtCheckPoints& operator=(const StopsAtCheckPoints&) = delete;

 private:
  const std::atomic<bool>* before_;
};

// How a wait for input ended.
enum class WaitEnd {
  kInput,    // input is there
  kTimeOut,  // none came in the time given
  kWoken,    // the caller's `woken` holds
};

// Waits up to `milliseconds` (-1: without limit) for input on `fd`. A break
// request waiting, or arriving meanwhile, is acted on as at a check point:
// the break signals are held back until the wait itself lets them in, so
// that none can slip in between the check and the wait and leave the
// program waiting for a key. SIGWINCH and SIGCONT are held back the same
// way, and `woken`, when given, is asked before each wait: what their
// handlers note (a new window size, a continue after a stop) then ends the
// wait, however late in it the signal comes.
WaitEnd WaitForInputOrBreak(int fd, int milliseconds, bool (*woken)() = nullptr);

// Holds the break signals back for its life, and SIGWINCH and SIGCONT, whose
// handlers note what can end a wait: one that comes between a look at what
// they noted and a wait is then let in by the wait itself, not lost before it.
class BreaksHeld {
 public:
  BreaksHeld();
  ~BreaksHeld();
  BreaksHeld(const BreaksHeld&) = delete;
  BreaksHeld& operator=(const BreaksHeld&) = delete;

  // poll(2) of `fds` for up to `milliseconds` (-1: without limit; no `fds`:
  // a sleep), with the signals let in during the wait alone: one that comes
  // ends it with EINTR.
  int Poll(struct pollfd* fds, nfds_t count, int milliseconds) const;

  // Gives what `call` gives, with the signals let in while it runs: for a
  // call that a signal must interrupt and that waits only when something is
  // amiss, such as a write to a file.
  template <typename Call>
  auto LetIn(Call call) const {
    sigprocmask(SIG_SETMASK, &outside_, nullptr);
    const auto result = call();
    const int error = errno;
    sigprocmask(SIG_SETMASK, &held_, nullptr);
    errno = error;
    return result;
  }

 private:
  sigset_t outside_;  // the mask from before, which lets the signals in
  sigset_t held_;
};

// Discards the keys typed ahead at the keyboard, when it is a terminal and
// the program runs in its foreground.
void DiscardTypeAhead() noexcept;

// Ends the process by `signal_number`: puts its default action back, unblocks
// it and raises it, so that the parent sees a death by that signal.
[[noreturn]] void DieBySignal(int signal_number);
