#include "dupes/delete_duplicate.h"

#include "dupes/duplicate_action.h"
#include "dupes/duplicate_check.h"
#include "platform/shared/dos_error.h"

namespace {

bool StillThere(RunContext& run, std::string_view name) {
  return run.files.StateOf(*run.deletion, name) != FileState::kNone;
}

// The removal (or the move into the trash) fails with "not found" also when
// the file went away since the check; only the file still standing makes it
// a failure.
bool Remove(RunContext& run, std::string_view name) {
  try {
    TakeAway(run, name);
    return true;
  } catch (const DosError& failure) {
    if (failure.number() != kFileNotFound || StillThere(run, name)) throw;
    return false;
  }
}

// A file that went is shown as a run without questions shows it (a question
// already showed it) and counted.
void CountDeleted(RunContext& run) {
  if (DeletesWithoutAsking(run.state)) run.console.PrintLine(run.state.CurrentName);
  ++run.state.DeletedCount;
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
  bool still_there = false;
  try {
    still_there = StillThere(run, name);
  } catch (...) {
    // The host removed it: whatever ends the run here, the file is shown
    // before the run's last line.
    CountDeleted(run);
    throw;
  }
  if (still_there) {
    run.console.PrintLine(state.CurrentName + " [ERREUR]");
    ++state.ErrorCount;
    return;
  }
  CountDeleted(run);
}
