#include "platform/shared/break_monitor.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/shared/break_request.h"
#include "platform/shared/work_stopped.h"

namespace {

TEST(BreakMonitor, ABreakSignalWaitsForTheCheckPoint) {
  InstallBreakMonitor();
  for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    raise(signal_number);
    EXPECT_EQ(PendingBreak(), signal_number);
    try {
      CheckBreak();
      ADD_FAILURE() << "no break for " << signal_number;
    } catch (const BreakRequest& request) {
      EXPECT_EQ(request.signal_number(), signal_number);
    }
    EXPECT_EQ(PendingBreak(), 0);
    EXPECT_NO_THROW(CheckBreak());
  }
}

// A thread that works for the main one stops at its check points on a
// break request waiting or on its stop, and leaves the break to the main
// thread, whose check point then takes it.
TEST(BreakMonitor, AWorkingThreadStopsAndLeavesTheBreakToTheMainThread) {
  InstallBreakMonitor();
  std::atomic<bool> stop = false;
  int stopped = 0;
  int went_on = 0;
  const auto check_point = [&] {
    try {
      CheckBreak();
      ++went_on;
    } catch (const WorkStopped&) {
      ++stopped;
    }
  };
  std::thread([&] {
    const StopsAtCheckPoints stops(stop);
    check_point();
    RequestBreak(SIGINT);
    check_point();
    check_point();
  }).join();
  EXPECT_EQ(went_on, 1);
  EXPECT_EQ(stopped, 2);
  EXPECT_EQ(PendingBreak(), SIGINT);
  EXPECT_THROW(CheckBreak(), BreakRequest);
  std::thread([&] {
    const StopsAtCheckPoints stops(stop);
    check_point();
    stop = true;
    check_point();
  }).join();
  EXPECT_EQ(went_on, 2);
  EXPECT_EQ(stopped, 3);
  EXPECT_NO_THROW(CheckBreak());  // a stop is no break
}

// A wait for input ends on a break that comes before it or during it; the
// signal that comes while the wait is being set up is not lost.
TEST(BreakMonitor, WaitForInputEndsOnABreak) {
  InstallBreakMonitor();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  RequestBreak(SIGINT);
  EXPECT_THROW(WaitForInputOrBreak(fds[0], 5000), BreakRequest);
  const pthread_t waiting = pthread_self();
  std::thread breaker([waiting] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(waiting, SIGTERM);
  });
  // A wait that missed the signal would give false once its time is up.
  EXPECT_THROW(WaitForInputOrBreak(fds[0], 5000), BreakRequest);
  breaker.join();
  EXPECT_EQ(WaitForInputOrBreak(fds[0], 10), WaitEnd::kTimeOut);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  EXPECT_EQ(WaitForInputOrBreak(fds[0], 5000), WaitEnd::kInput);
  close(fds[0]);
  close(fds[1]);
}

// A break signal that comes while the signals are held is recorded only
// when a wait lets it in, and ends that wait.
TEST(BreakMonitor, HeldBreakSignalIsLetInByTheWait) {
  InstallBreakMonitor();
  {
    const BreaksHeld held;
    raise(SIGTERM);
    EXPECT_EQ(PendingBreak(), 0);
    errno = 0;
    EXPECT_EQ(held.Poll(nullptr, 0, 5000), -1);
    EXPECT_EQ(errno, EINTR);
    EXPECT_EQ(PendingBreak(), SIGTERM);
  }
  EXPECT_THROW(CheckBreak(), BreakRequest);
}

volatile sig_atomic_t window_changed = 0;
extern "C" void NoteWindowChange(int) { window_changed = 1; }
bool WindowChanged() { return window_changed != 0; }

// A wait that asks to be woken ends on what a handler of SIGWINCH notes,
// before the wait or during it, and not on its time.
TEST(BreakMonitor, WaitForInputEndsWhenWoken) {
  InstallBreakMonitor();
  struct sigaction note = {};
  note.sa_handler = NoteWindowChange;
  sigemptyset(&note.sa_mask);
  struct sigaction previous = {};
  ASSERT_EQ(sigaction(SIGWINCH, &note, &previous), 0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  window_changed = 1;
  EXPECT_EQ(WaitForInputOrBreak(fds[0], 5000, WindowChanged), WaitEnd::kWoken);
  window_changed = 0;
  const pthread_t waiting = pthread_self();
  std::thread resizer([waiting] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(waiting, SIGWINCH);
  });
  EXPECT_EQ(WaitForInputOrBreak(fds[0], 5000, WindowChanged), WaitEnd::kWoken);
  resizer.join();
  // Without the question, a SIGWINCH is no reason to end the wait.
  EXPECT_EQ(WaitForInputOrBreak(fds[0], 10), WaitEnd::kTimeOut);
  sigaction(SIGWINCH, &previous, nullptr);
  close(fds[0]);
  close(fds[1]);
}

// A break signal that the program was started with ignored stays ignored,
// and is not one of those that the monitor records; the others are.
TEST(BreakMonitor, SignalIgnoredAtStartStaysIgnored) {
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        signal(SIGINT, SIG_IGN);
        InstallBreakMonitor();
        raise(SIGHUP);
        raise(SIGINT);
        const bool kept = PendingBreak() == 0 && !BreakSignalCaught(SIGHUP) &&
                          !BreakSignalCaught(SIGINT) && BreakSignalCaught(SIGTERM) &&
                          BreakSignalCaught(SIGQUIT);
        raise(SIGTERM);
        std::_Exit(kept && PendingBreak() == SIGTERM ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(BreakMonitor, BrokenPipeIsIgnored) {
  InstallBreakMonitor();
  raise(SIGPIPE);
  EXPECT_EQ(PendingBreak(), 0);
}

TEST(BreakMonitor, DieBySignalEndsTheProcessByThatSignal) {
  for (int signal_number : {SIGINT, SIGQUIT, SIGTERM}) {
    EXPECT_EXIT(
        {
          InstallBreakMonitor();
          sigset_t set;
          sigemptyset(&set);
          sigaddset(&set, signal_number);
          sigprocmask(SIG_BLOCK, &set, nullptr);
          DieBySignal(signal_number);
        },
        testing::KilledBySignal(signal_number), "");
  }
}

}  // namespace
