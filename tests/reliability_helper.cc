// A helper of scripts/reliability for runs too long for the test suite:
//   reliability_helper make DIR PREFIX FIRST COUNT
//     makes COUNT empty files DIR/PREFIX0000000... numbered from FIRST;
//   reliability_helper tree DIR DIRS FIRST COUNT
//     makes under DIR a tree of DIRS directories, a hundred in each group
//     directory, each with COUNT empty files F0000000... numbered from
//     FIRST;
//   reliability_helper wide DIR COUNT
//     makes COUNT empty directories DIR/S0000000... side by side;
//   reliability_helper measure OUTPUT PROGRAM [ARGUMENT...]
//     runs PROGRAM with its output in OUTPUT and no input, and prints its
//     exit code, its time and its peak resident memory.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

// Makes `count` empty files F... in the directory open as `at`.
bool MakeFilesAt(int at, long first, long count) {
  char name[64];
  for (long i = first; i < first + count; ++i) {
    std::snprintf(name, sizeof name, "F%07ld", i);
    const int fd = openat(at, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      std::perror(name);
      return false;
    }
    close(fd);
  }
  return true;
}

// Directory `number` of the tree is G<number / 100>/D<number>: a tree of
// 10,000 has 100 groups of 100.
int Tree(const std::string& directory, long directories, long first, long count) {
  const int top = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (top < 0) {
    std::perror(directory.c_str());
    return 1;
  }
  char name[64];
  for (long number = 0; number < directories; ++number) {
    std::snprintf(name, sizeof name, "G%05ld", number / 100);
    mkdirat(top, name, 0755);
    const int group = openat(top, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::snprintf(name, sizeof name, "D%07ld", number);
    mkdirat(group, name, 0755);
    const int leaf = openat(group, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(group);
    if (leaf < 0 || !MakeFilesAt(leaf, first, count)) {
      std::perror(name);
      return 1;
    }
    close(leaf);
  }
  close(top);
  return 0;
}

int Wide(const std::string& directory, long count) {
  const int at = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (at < 0) {
    std::perror(directory.c_str());
    return 1;
  }
  char name[64];
  for (long i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "S%07ld", i);
    if (mkdirat(at, name, 0755) != 0) {
      std::perror(name);
      return 1;
    }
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
  if (command == "tree" && argc == 6) {
    return Tree(argv[2], std::atol(argv[3]), std::atol(argv[4]), std::atol(argv[5]));
  }
  if (command == "wide" && argc == 4) return Wide(argv[2], std::atol(argv[3]));
  if (command == "measure" && argc >= 4) return Measure(argv[2], argv + 3);
  std::fprintf(stderr,
               "usage: %s make DIR PREFIX FIRST COUNT | tree DIR DIRS FIRST COUNT | wide DIR COUNT"
               " | measure OUTPUT PROGRAM [ARGUMENT...]\n",
               argv[0]);
  return 2;
}
