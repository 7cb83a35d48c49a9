#include "dupes/delete_duplicate.h"

#include "dupes/duplicate_check.h"
#include "platform/shared/dos_error.h"

namespace {

bool StillThere(RunContext& run, std::string_view name) {
  return run.files.StateOf(*run.deletion, name) != FileState::kNone;
}

// The removal fails with "not found" also when the file went away since the
// check; only the file still standing makes it a failure.
bool Remove(RunContext& run, std::string_view name) {
  try {
    run.files.RemoveFile(*run.deletion, name);
    return true;
  } catch (const DosError& failure) {
    if (failure.number() != kFileNotFound || StillThere(run, name)) throw;
    return false;
  }
}

}  // namespace

// A case twin of the deleted file (a.txt beside A.TXT) is another file: only
// the very name deleted still standing makes the deletion a failure.
void DeleteDuplicate(RunContext& run) {
  RunState& state = run.state;
  const std::string_view name = CurrentBareName(state);
  const FileState duplicate = CheckDuplicate(run, name);
  if (duplicate == FileState::kNone) return;
  // Refused here, since the host lets a privileged user remove it anyway.
  if (duplicate == FileState::kReadOnly) throw DosError(kPathFileAccessError);
  if (!Remove(run, name)) return;
  if (StillThere(run, name)) {
    run.console.PrintLine(state.CurrentName + " [ERREUR]");
    ++state.ErrorCount;
    return;
  }
  if (DeletesWithoutAsking(state)) run.console.PrintLine(state.CurrentName);
  ++state.DeletedCount;
}
