// Starts a program (the dupezap binary, or a plain build of it) as a child
// with its standard streams set up as a hostile environment may leave them:
// input from a file, /dev/null or closed; output to a file, /dev/full, a
// pipe or closed; extra environment variables. Tells how the child ended.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/binary_runner.h"

struct ChildSpec {
  enum class In { kText, kNull, kClosed };
  enum class Out { kFile, kFull, kPipe, kClosed };

  std::string binary;
  std::vector<std::string> arguments;
  std::string directory;    // working directory; empty: the caller's
  Environment environment;  // set last (the locale is C.UTF-8 otherwise)
  In in = In::kNull;
  std::string input;  // with In::kText
  Out out = Out::kFile;
  std::string output_file;        // with Out::kFile
  std::string error_file;         // standard error; empty: /dev/null
  bool as_ordinary_user = false;  // run as TheOrdinaryUser() (ordinary_user.h)
};

struct ChildEnd {
  int exit_code = -1;  // when it exited
  int signal = 0;      // when a signal ended it
  rusage usage{};
};

class Child {
 public:
  explicit Child(const ChildSpec& spec);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // With Out::kPipe: the read end of the child's standard output.
  int output_pipe() const { return pipe_; }
  void ClosePipe();
  void Signal(int signal_number);
  ChildEnd Wait();

 private:
  pid_t pid_ = -1;
  int pipe_ = -1;
  bool waited_ = false;
  int input_fd_ = -1;  // the input text, with In::kText
};

// Runs the child to its end.
ChildEnd RunChild(const ChildSpec& spec);

// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
