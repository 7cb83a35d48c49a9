#include "dupes/list_duplicate.h"

void ListDuplicate(RunContext& run) {
  run.console.PrintLine(run.state.CurrentName);
  ++run.state.ListedCount;
}
