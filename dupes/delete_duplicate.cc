#include "dupes/delete_duplicate.h"

namespace {

// The listing of an exact path is case-blind on this host: a case twin of
// the deleted file may answer it. Only the very name deleted means the file
// is still there.
bool StillListed(RunContext& run, const Text& bare_name) {
  return run.files.ListFirst(run.state.CurrentName) == bare_name;
}

}  // namespace

void DeleteDuplicate(RunContext& run, const Text& bare_name) {
  RunState& state = run.state;
  run.files.DeleteFiles(state.CurrentName);
  if (StillListed(run, bare_name)) {
    run.console.PrintLine(state.CurrentName + " [ERREUR]");
    ++state.ErrorCount;
    return;
  }
  if (DeletesWithoutAsking(state)) run.console.PrintLine(state.CurrentName);
  ++state.DeletedCount;
}
