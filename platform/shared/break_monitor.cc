#include "platform/shared/break_monitor.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "platform/shared/break_request.h"
#include "platform/shared/work_stopped.h"

namespace {

// Written by the signal handlers and read by every thread: atomics that
// take no lock, which a handler may use.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> pending_break = 0;
// A break request has been acted on (CheckBreak threw it).
std::atomic<int> break_taken = 0;

// The stop of the work that this thread does for the main one, while it
// stops at its check points (StopsAtCheckPoints); nullptr in the main
// thread.
thread_local const std::atomic<bool>* work_stop = nullptr;

constexpr int kBreakSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
// The break signals that the handler records, one bit each.
unsigned caught_breaks = 0;

unsigned BreakBit(int signal_number) {
  for (unsigned i = 0; i < std::size(kBreakSignals); ++i) {
    if (kBreakSignals[i] == signal_number) return 1u << i;
  }
  return 0;
}

extern "C" void RecordBreak(int signal_number) { pending_break = signal_number; }

void SetAction(int signal_number, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: blocked calls return EINTR
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void InstallBreakMonitor() {
  break_taken = 0;
  caught_breaks = 0;
  for (int signal_number : kBreakSignals) {
    struct sigaction found = {};
    if (sigaction(signal_number, nullptr, &found) == 0 && found.sa_handler == SIG_IGN) continue;
    SetAction(signal_number, RecordBreak);
    caught_breaks |= BreakBit(signal_number);
  }
  SetAction(SIGPIPE, SIG_IGN);
}

bool BreakSignalCaught(int signal_number) { return (caught_breaks & BreakBit(signal_number)) != 0; }

int PendingBreak() { return pending_break; }

bool BreakNoticed() { return pending_break != 0 || break_taken != 0; }

void RequestBreak(int signal_number) { pending_break = signal_number; }

void CheckBreak() {
  if (work_stop != nullptr) {
    if (work_stop->load(std::memory_order_acquire) || pending_break.load() != 0) {
      throw WorkStopped();
    }
    return;
  }
  const int signal_number = pending_break.exchange(0);
  if (signal_number == 0) return;
  break_taken = 1;
  DiscardTypeAhead();
  throw BreakRequest(signal_number);
}

StopsAtCheckPoints::StopsAtCheckPoints(const std::atomic<bool>& stop) : before_(work_stop) {
  work_stop = &stop;
}

StopsAtCheckPoints::~StopsAtCheckPoints() { work_stop = before_; }

BreaksHeld::BreaksHeld() {
  sigprocmask(SIG_SETMASK, nullptr, &outside_);
  held_ = outside_;
  for (int signal_number : kBreakSignals) sigaddset(&held_, signal_number);
  sigaddset(&held_, SIGWINCH);
  sigaddset(&held_, SIGCONT);
  sigprocmask(SIG_SETMASK, &held_, nullptr);
}

BreaksHeld::~BreaksHeld() { sigprocmask(SIG_SETMASK, &outside_, nullptr); }

int BreaksHeld::Poll(struct pollfd* fds, nfds_t count, int milliseconds) const {
  const struct timespec limit = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  return ppoll(fds, count, milliseconds < 0 ? nullptr : &limit, &outside_);
}

WaitEnd WaitForInputOrBreak(int fd, int milliseconds, bool (*woken)()) {
  BreaksHeld held;
  for (;;) {
    CheckBreak();
    if (woken != nullptr && woken()) return WaitEnd::kWoken;
    struct pollfd ready = {fd, POLLIN, 0};
    const int count = held.Poll(&ready, 1, milliseconds);
    if (count > 0) return WaitEnd::kInput;
    if (count == 0) return WaitEnd::kTimeOut;
    if (errno != EINTR) return WaitEnd::kInput;  // let the read report it
  }
}

void DiscardTypeAhead() noexcept {
  // Only the terminal's foreground job may flush it; a job in the background
  // would be stopped for trying.
  if (isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp()) {
    tcflush(STDIN_FILENO, TCIFLUSH);
  }
}

void DieBySignal(int signal_number) {
  // A break is no crash: SIGQUIT's default action must not leave a core file.
  struct rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  SetAction(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
  // A signal whose default action does not end the process.
  std::_Exit(128 + signal_number);
}
