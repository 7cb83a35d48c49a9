// A helper of scripts/reliability for runs too long for the test suite:
//   reliability_helper make DIR PREFIX FIRST COUNT
//     makes COUNT empty files DIR/PREFIX0000000... numbered from FIRST;
//   reliability_helper measure OUTPUT PROGRAM [ARGUMENT...]
//     runs PROGRAM with its output in OUTPUT and no input, and prints its
//     exit code, its time and its peak resident memory.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int Make(const std::string& directory, const std::string& prefix, long first, long count) {
  const int at = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (at < 0) {
    std::perror(directory.c_str());
    return 1;
  }
  char name[64];
  for (long i = first; i < first + count; ++i) {
    std::snprintf(name, sizeof name, "%s%07ld", prefix.c_str(), i);
    const int fd = openat(at, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      std::perror(name);
      return 1;
    }
    close(fd);
  }
  close(at);
  return 0;
}

int Measure(const std::string& output, char** program) {
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    execv(program[0], program);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return 1;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("exit=%d seconds=%.2f peak_rss_kb=%ld\n",
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), seconds,
              usage.ru_maxrss);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "make" && argc == 6) {
    return Make(argv[2], argv[3], std::atol(argv[4]), std::atol(argv[5]));
  }
  if (command == "measure" && argc >= 4) return Measure(argv[2], argv + 3);
  std::fprintf(stderr,
               "usage: %s make DIR PREFIX FIRST COUNT | measure OUTPUT PROGRAM [ARGUMENT...]\n",
               argv[0]);
  return 2;
}
