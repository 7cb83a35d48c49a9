// make_tree ROOT N [all|del]: makes the benchmark's trees, ROOT/REF and
// ROOT/DEL with N empty files each (names from bench_names.h); with "del"
// only ROOT/DEL is made afresh, whatever was left of it removed first.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/bench_names.h"
#include "bench/file_tree.h"

namespace {

// Writes back what was just made, so that it does not run into the timed run.
void SettleFileSystem(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  syncfs(fd);
  close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 3 ? argv[3] : "all";
  if (argc < 3 || (what != "all" && what != "del")) {
    std::fprintf(stderr, "usage: make_tree ROOT N [all|del]\n");
    return 2;
  }
  const std::string root = argv[1];
  const BenchNames names = MakeBenchNames(std::strtoul(argv[2], nullptr, 10));
  try {
    if (what == "all") {
      RemoveTree(root + "/REF");
      MakeDirectoryOfFiles(root + "/REF", names.reference);
    }
    RemoveTree(root + "/DEL");
    MakeDirectoryOfFiles(root + "/DEL", names.deletion);
    SettleFileSystem(root);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_tree: %s\n", failure.what());
    return 1;
  }
  return 0;
}
