// dupezap with the walk of trees chosen instead of measured, for the tests
// and the bench: the first argument is "one" (one pair of directories at a
// time), "several" (several at once wherever the run does not ask, as many
// as the walk takes on a network file system) or "several=N" (at most N);
// the others are dupezap's. The run is dupezap's own in every other way. A
// program of its own, never installed, so that no user comes to rely on a
// word or a variable that only a test needs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "main/host_program.h"

namespace {

bool ReadChoice(const std::string& word, TreeWalkChoice& choice) {
  if (word == "one") {
    choice.width = TreeWalkWidth::kOne;
    return true;
  }
  if (word == "several") {
    choice.width = TreeWalkWidth::kSeveral;
    return true;
  }
  const std::string several = "several=";
  if (word.rfind(several, 0) != 0) return false;
  const int pairs = std::atoi(word.c_str() + several.size());
  if (pairs < 1 || pairs > 1024) return false;
  choice.width = TreeWalkWidth::kSeveral;
  choice.pairs = pairs;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TreeWalkChoice choice;
  if (argc < 2 || !ReadChoice(argv[1], choice)) {
    std::fprintf(stderr, "usage: dupezap_walks one|several|several=N DUPEZAP-ARGUMENTS...\n");
    return 2;
  }
  return RunOnTheHost(std::vector<std::string>(argv + 2, argv + argc), choice);
}
