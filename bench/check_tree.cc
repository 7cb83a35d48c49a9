// check_tree ROOT deleted|kept [OUTPUT]: tells whether a run left ROOT/DEL
// and ROOT/REF as a right run does (the trees of make_tree ROOT N all), and,
// when OUTPUT is given, whether dupezap printed what it should. Exit code 0
// when all is right; else 1, with what is wrong on standard output.
//
// The directories are compared with the digests of the tree record; only
// when one differs are the names made again to say which are wrong.
#include <cstdio>
#include <exception>
#include <string>

#include "bench/bench_names.h"
#include "bench/file_tree.h"
#include "bench/run_check.h"
#include "bench/tree_record.h"

namespace {

std::string CheckTrees(const std::string& root, const TreeRecord& record, bool deletes) {
  const bool right = DigestOfDirectory(root + "/REF") == record.reference &&
                     DigestOfDirectory(root + "/DEL") == (deletes ? record.left : record.deletion);
  if (right) return "";
  const BenchNames names = MakeBenchNames(record.files);
  std::string wrong = CheckNamesLeft(root, names, deletes);
  if (wrong.empty()) wrong = CheckReferenceIntact(root, names);
  return wrong.empty() ? "the names differ from the tree record" : wrong;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string outcome = argc > 2 ? argv[2] : "";
  if (outcome != "deleted" && outcome != "kept") {
    std::fprintf(stderr, "usage: check_tree ROOT deleted|kept [OUTPUT]\n");
    return 2;
  }
  const std::string root = argv[1];
  const bool deletes = outcome == "deleted";
  try {
    const TreeRecord record = ReadTreeRecord(root);
    std::string wrong = CheckTrees(root, record, deletes);
    if (wrong.empty() && argc > 3) wrong = CheckOutput(ReadFile(argv[3]), record.shared, deletes);
    if (wrong.empty()) return 0;
    std::printf("%s\n", wrong.c_str());
  } catch (const std::exception& failure) {
    std::printf("%s\n", failure.what());
  }
  return 1;
}
