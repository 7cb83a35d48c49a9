// A keyboard break (or another stop request from the host) noticed at a
// check point. It is no failure: it travels past the fatal-error path to the
// main program, which prints "*Rupture*" and ends the run as a death by the
// signal that asked for it.
#pragma once

#include <csignal>
#include <exception>

class BreakRequest : public std::exception {
 public:
  explicit BreakRequest(int signal_number) : signal_(signal_number) {}
  int signal_number() const { return signal_; }
  // A request to stop from outside (SIGTERM, SIGHUP: a service manager, a
  // closing terminal) rather than a break key: nobody is there to press a
  // key, so the run ends at once, without the key prompt.
  bool asks_to_stop() const { return signal_ == SIGTERM || signal_ == SIGHUP; }
  const char* what() const noexcept override { return "break request"; }

 private:
  int signal_;
};
