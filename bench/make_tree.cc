// make_tree ROOT N all|restore: makes the benchmark's trees, ROOT/REF and
// ROOT/DEL with N empty files each (names from bench_names.h), whatever was
// there removed first, and keeps their record beside them (tree_record.h).
// With "restore" the shared names that a run deleted from ROOT/DEL are made
// again, from the record, so that DEL holds the very names it was made with.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/bench_names.h"
#include "bench/file_tree.h"
#include "bench/tree_record.h"

namespace {

// Writes back what was just made, so that it does not run into the timed run.
void SettleFileSystem(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  syncfs(fd);
  close(fd);
}

void MakeTrees(const std::string& root, size_t files) {
  const BenchNames names = MakeBenchNames(files);
  RemoveTree(root + "/REF");
  RemoveTree(root + "/DEL");
  MakeDirectoryOfFiles(root + "/REF", names.reference);
  MakeDirectoryOfFiles(root + "/DEL", names.deletion);
  TreeRecord record;
  record.files = files;
  record.reference = DigestOf(names.reference);
  record.deletion = DigestOf(names.deletion);
  record.left = record.deletion;
  const NameDigest shared = DigestOf(names.shared);
  record.left.count -= shared.count;
  record.left.sum -= shared.sum;
  record.shared = names.shared.size();
  WriteTreeRecord(root, record, names.shared);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 3 ? argv[3] : "";
  if (argc < 4 || (what != "all" && what != "restore")) {
    std::fprintf(stderr, "usage: make_tree ROOT N all|restore\n");
    return 2;
  }
  const std::string root = argv[1];
  try {
    if (what == "all") {
      MakeTrees(root, std::strtoul(argv[2], nullptr, 10));
    } else {
      RestoreFiles(root + "/DEL", ReadSharedNames(root));
    }
    SettleFileSystem(root);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_tree: %s\n", failure.what());
    return 1;
  }
  return 0;
}
