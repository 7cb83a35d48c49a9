#include "dupes/delete_duplicate.h"

#include "dupes/duplicate_action.h"
#include "dupes/duplicate_check.h"
#include "dupes/settled_path.h"
#include "platform/shared/dos_error.h"
#include "platform/shared/translation.h"

namespace {

enum class Removal {
  kGone,        // removed: the name no longer stands
  kWentBefore,  // the file went between the check and the removal
  kStays,       // the host reported the removal done, and the name stands
};

// The removal (or the move into the trash) fails with "not found" also when
// the file went away since the check; only the file still standing makes it
// a failure.
Removal Remove(RunContext& run, std::string_view name) {
  try {
    return TakeAway(run, name) ? Removal::kGone : Removal::kStays;
  } catch (const DosError& failure) {
    if (failure.number() != kFileNotFound ||
        run.files.StateOf(*run.deletion, name) != FileState::kNone) {
      throw;
    }
    return Removal::kWentBefore;
  }
}

}  // namespace

// A case twin of the deleted file (a.txt beside A.TXT) is another file: only
// the very name deleted still standing makes the deletion a failure. Nothing
// that can fail stands between a removal and its line, so that a file
// removed is shown before any fatal line.
void DeleteDuplicate(RunContext& run) {
  RunState& state = run.state;
  const std::string_view name = CurrentBareName(state);
  const FileState duplicate = CheckDuplicate(run, name);
  if (duplicate == FileState::kNone) return;
  // Refused here, since the host lets a privileged user remove it anyway.
  if (duplicate == FileState::kReadOnly) throw DosError(kPathFileAccessError);
  switch (Remove(run, name)) {
    case Removal::kWentBefore: return;
    case Removal::kStays:
      run.console.PrintLine(state.CurrentName + Tr(" [ERREUR]"));
      ++state.ErrorCount;
      return;
    case Removal::kGone:
      // A question already showed the file; a run without questions shows
      // it now.
      if (DeletesWithoutAsking(state)) ShowRemoved(run);
      ++state.DeletedCount;
      return;
  }
}
