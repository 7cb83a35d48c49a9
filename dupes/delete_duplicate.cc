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

// A case twin of the deleted file (a.txt beside A.TXT) is another file: only
// the very name deleted still listed makes the deletion a failure.
void DeleteDuplicate(RunContext& run) {
  RunState& state = run.state;
  if (!Delete(run)) return;
  if (run.files.ListsExactly(state.CurrentName)) {
    run.console.PrintLine(state.CurrentName + " [ERREUR]");
    ++state.ErrorCount;
    return;
  }
  if (DeletesWithoutAsking(state)) run.console.PrintLine(state.CurrentName);
  ++state.DeletedCount;
}
