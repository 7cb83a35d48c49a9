/*
 * Raises real signals in the test process: a break is recorded on arrival and thrown only at
 * CheckBreak, SIGPIPE leaves nothing pending, and DieBySignal ends the process by the signal
 * given.
 */
#include "platform/break_monitor.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/break_request.h"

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
    // The throw has used up the request, so the next signal starts from none.
    EXPECT_EQ(PendingBreak(), 0);
    EXPECT_NO_THROW(CheckBreak());
  }
}

TEST(BreakMonitor, BrokenPipeIsIgnored) {
  InstallBreakMonitor();
  raise(SIGPIPE);
  EXPECT_EQ(PendingBreak(), 0);
}

TEST(BreakMonitor, DieBySignalEndsTheProcessByThatSignal) {
  for (int signal_number : {SIGINT, SIGQUIT, SIGTERM}) {
    // The signal is blocked first, so DieBySignal has to work despite the mask.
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
