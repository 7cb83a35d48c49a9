// The end of a piece of work that a thread does for the main one, at one of
// its check points, after a break request or a stop asked by the main
// thread (StopsAtCheckPoints, break_monitor.h). It is no failure: the main
// thread, which acts on the break or on what asked for the stop, catches it.
#pragma once

#include <exception>

class WorkStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "work stopped"; }
};
