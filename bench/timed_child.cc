/*
 * Runs a program under a deadline and collects its resource usage. RunChild opens the streams and
 * blocks SIGCHLD, then forks; the child goes through BecomeChild to execv, while the parent waits
 * in AwaitChild. Blocking the signal before the fork is what lets the wait have a timeout without
 * missing an early exit.
 */
#include "bench/timed_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

// -1 for the empty path: the stream is inherited.
int OpenOrThrow(const std::string& path, int flags) {
  if (path.empty()) return -1;
  const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  return fd;
}

// In the child: only async-signal-safe calls until exec.
[[noreturn]] void BecomeChild(const ChildSpec& spec, char* const* argv, const int fds[3],
                              const sigset_t& old_mask) {
  // The new session also makes the child a process group leader, which the kill by negative pid in
  // AwaitChild relies on.
  setsid();
  for (int stream = 0; stream < 3; ++stream) {
    if (fds[stream] >= 0) dup2(fds[stream], stream);
  }
  // The stream files are already open, so their relative paths are resolved against the parent's
  // directory, not this one.
  if (chdir(spec.directory.c_str()) != 0) _exit(126);
  // A blocked mask survives exec, so without this the program would start with SIGCHLD blocked.
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  execv(argv[0], argv);
  _exit(127);
}

timespec Remaining(double deadline) {
  // A deadline already past gives a zero wait, not a negative one. With 2.25 s left the result is
  // 2 s and 250,000,000 ns.
  const double left = std::max(0.0, deadline - Now());
  timespec wait{};
  wait.tv_sec = static_cast<time_t>(left);
  wait.tv_nsec = static_cast<long>((left - std::floor(left)) * 1e9);
  return wait;
}

// Waits for the child until `deadline`, then kills it; fills the result.
void AwaitChild(pid_t pid, double deadline, const sigset_t& child_ended, ChildResult& result) {
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    const timespec wait = Remaining(deadline);
    // A child that ends just after the wait4 above leaves SIGCHLD pending, so this returns at
    // once. Only EAGAIN means the time ran out; any other outcome goes round to ask wait4 again.
    if (sigtimedwait(&child_ended, nullptr, &wait) < 0 && errno == EAGAIN) {
      kill(-pid, SIGKILL);
      // Blocks until the killed child is reaped, so that no zombie stays and `usage` is filled.
      wait4(pid, &status, 0, &usage);
      result.timed_out = true;
      break;
    }
  }
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.peak_kb = usage.ru_maxrss;
  result.user_seconds = Seconds(usage.ru_utime);
  result.system_seconds = Seconds(usage.ru_stime);
}

}  // namespace

ChildResult RunChild(const ChildSpec& spec) {
  std::vector<char*> argv;
  for (const std::string& word : spec.argv) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  // Opened before the fork, so that a failure is thrown in the caller rather than lost in the
  // child.
  const int fds[3] = {OpenOrThrow(spec.input, O_RDONLY),
                      OpenOrThrow(spec.output, O_WRONLY | O_CREAT | O_TRUNC),
                      OpenOrThrow(spec.errors, O_WRONLY | O_CREAT | O_TRUNC)};
  sigset_t child_ended, old_mask;
  sigemptyset(&child_ended);
  sigaddset(&child_ended, SIGCHLD);
  sigprocmask(SIG_BLOCK, &child_ended, &old_mask);

  ChildResult result;
  const double start = Now();
  const pid_t pid = fork();
  if (pid == 0) BecomeChild(spec, argv.data(), fds, old_mask);
  for (int fd : fds) {
    if (fd >= 0) close(fd);
  }
  if (pid < 0) throw std::runtime_error(std::string("cannot fork: ") + std::strerror(errno));
  AwaitChild(pid, start + spec.timeout_seconds, child_ended, result);
  result.seconds = Now() - start;
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return result;
}

std::string DescribeEnd(const ChildResult& result) {
  // Comes first because a child killed at the deadline normally carries SIGKILL as its signal too.
  if (result.timed_out) return "timed out";
  if (result.signal != 0) return "signal " + std::to_string(result.signal);
  return "exit " + std::to_string(result.exit_code);
}
