// Runs one program as a child and measures it: the wall time on the
// monotonic clock around fork, exec and wait4, and the user and system time
// and peak resident memory that wait4 reports (for a child that starts
// children of its own and waits for them, its time includes theirs and its
// peak is the largest of any one of them).
#pragma once

#include <string>
#include <vector>

struct ChildSpec {
  std::vector<std::string> argv;     // argv[0] is the program's path
  std::string directory = ".";       // working directory
  std::string input = "/dev/null";   // standard input; empty: this program's
  std::string output = "/dev/null";  // standard output; empty: this program's
  std::string errors = "/dev/null";  // standard error; empty: this program's
  double timeout_seconds = 300;      // then the child is killed
};

struct ChildResult {
  double seconds = 0;
  double user_seconds = 0;
  double system_seconds = 0;
  long peak_kb = 0;    // ru_maxrss
  int exit_code = -1;  // -1 when it did not exit normally
  int signal = 0;      // the signal that ended it, if any
  bool timed_out = false;
  bool Succeeded() const { return exit_code == 0 && !timed_out; }
};

// Starts the child in a session of its own (no controlling terminal), with
// its standard streams on the given files, and waits for it. Throws
// std::runtime_error when it cannot be started.
ChildResult RunChild(const ChildSpec& spec);

// How `result` ended, in a few words: "exit 3", "signal 11", "timed out".
std::string DescribeEnd(const ChildResult& result);
