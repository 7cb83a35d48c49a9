#include "dupes/delete_duplicate.h"

#include "platform/dos_error.h"

namespace {

// The deletion fails with "not found" also when the file went away since the
// listing; only the file still standing makes it a failure.
bool Delete(RunContext& run) {
  try {
    run.files.DeleteFiles(run.state.CurrentName);
    return true;
  } catch (const DosError& failure) {
    if (failure.number() != kFileNotFound || run.files.ListsExactly(run.state.CurrentName)) throw;
    return false;
  }
}

}  // namespace

// The listing of an exact path is case-blind on this host: a case twin of the
// deleted file may answer it. Only the very name deleted means that the file
// is still there.
void DeleteDuplicate(RunContext& run) {
  RunState& state = run.state;
  // The output must be known to work before a file goes: a deletion that
  // could not be reported is not made.
  run.console.Flush();
  if (!Delete(run)) return;
  if (run.files.ListsExactly(state.CurrentName)) {
    run.console.PrintLine(state.CurrentName + " [ERREUR]");
    ++state.ErrorCount;
    return;
  }
  if (DeletesWithoutAsking(state)) run.console.PrintLine(state.CurrentName);
  ++state.DeletedCount;
}
