#include "main/reference_check.h"

#include "cmdline/show_message.h"
#include "platform/dos_error.h"

namespace {

void HoldReference(RunContext& run) {
  const RunState& state = run.state;
  run.reference = run.files.HoldDirectory(state.TypedRefPattern);
  if (!run.reference || run.files.ListFirst(run.reference, state.TypedRefPattern).empty()) {
    ShowMessage(run.console, "Erreur: chemin introuvable - " + state.RefPattern);
  }
}

// A malformed deletion path or one on an unknown drive is no directory and
// not the reference directory; its failure is raised when the scan lists it.
// Any other failure leaves it unknown whether the two are one directory, and
// ends the run here.
void HoldDeletion(RunContext& run) {
  try {
    run.deletion = run.files.HoldDirectory(run.state.TypedDelPattern);
  } catch (const DosError& failure) {
    if (failure.number() != kBadFileName && failure.number() != kDeviceUnavailable) throw;
    run.deletion_failure = failure.number();
  }
}

// Two runs at once in the same directories could each delete the other's
// last copies: the reference is shared, the deletion directory exclusive.
void LockDirectories(RunContext& run) {
  const bool locked =
      run.files.LockDirectory(*run.reference, DirectoryLock::kShared) &&
      (!run.deletion || run.files.LockDirectory(*run.deletion, DirectoryLock::kExclusive));
  if (!locked) {
    ShowMessage(run.console,
                "Erreur: un autre DupeZap travaille déjà dans ces répertoires.");
  }
}

}  // namespace

void CheckDirectories(RunContext& run) {
  HoldReference(run);
  HoldDeletion(run);
  if (run.deletion && run.deletion->identity() == run.reference->identity()) {
    ShowMessage(run.console,
                "Erreur: le répertoire d'effacement est le répertoire test.");
  }
  LockDirectories(run);
}
