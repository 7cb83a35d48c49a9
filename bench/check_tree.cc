// check_tree ROOT N deleted|kept [OUTPUT]: tells whether a run left ROOT/DEL
// and ROOT/REF as a right run does (the trees of make_tree ROOT N), and, when
// OUTPUT is given, whether dupezap printed what it should. Exit code 0 when
// all is right; else 1, with what is wrong on standard output.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/bench_names.h"
#include "bench/file_tree.h"
#include "bench/run_check.h"

int main(int argc, char** argv) {
  const std::string outcome = argc > 3 ? argv[3] : "";
  if (outcome != "deleted" && outcome != "kept") {
    std::fprintf(stderr, "usage: check_tree ROOT N deleted|kept [OUTPUT]\n");
    return 2;
  }
  const std::string root = argv[1];
  const bool deletes = outcome == "deleted";
  const BenchNames names = MakeBenchNames(std::strtoul(argv[2], nullptr, 10));
  try {
    std::string wrong = CheckNamesLeft(root, names, deletes);
    if (wrong.empty()) wrong = CheckReferenceIntact(root, names);
    if (wrong.empty() && argc > 4) wrong = CheckOutput(ReadFile(argv[4]), names, deletes);
    if (wrong.empty()) return 0;
    std::printf("%s\n", wrong.c_str());
  } catch (const std::exception& failure) {
    std::printf("%s\n", failure.what());
  }
  return 1;
}
