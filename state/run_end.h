// Ends the run from wherever it stands, with the exit code to give back. The
// main program catches it and returns the code.
#pragma once

#include <exception>

class RunEnd : public std::exception {
 public:
  explicit RunEnd(int exit_code) : exit_code_(exit_code) {}
  int exit_code() const { return exit_code_; }
  const char* what() const noexcept override { return "end of run"; }

 private:
  int exit_code_;
};

// Exit codes of the ways a run can end.
inline constexpr int kExitSuccess = 0;       // summary, usage screen
inline constexpr int kExitFailure = 1;       // errors in summary, fatal line
inline constexpr int kExitUsage = 2;         // a message about the parameters
inline constexpr int kExitLastResort = 255;  // failure inside the fatal path
