#include "dupes/list_duplicate.h"

#include "dupes/duplicate_check.h"

// The same check as before a deletion: a duplicate that a run with /Y would
// pass over is not listed.
void ListDuplicate(RunContext& run) {
  if (CheckDuplicate(run, CurrentBareName(run.state)) == FileState::kNone) return;
  run.console.PrintLine(run.state.CurrentName);
  ++run.state.ListedCount;
}
