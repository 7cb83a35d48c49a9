#include "main/reference_check.h"

#include "cmdline/normalize_paths.h"
#include "cmdline/parameter_checks.h"
#include "cmdline/show_message.h"
#include "platform/shared/dos_error.h"
#include "platform/files/wildcard_match.h"

namespace {

bool HasWildcardsInLastComponent(const Text& text) {
  const size_t separator = text.find_last_of("\\/");
  return HasWildcards(separator == Text::npos ? text : text.substr(separator + 1));
}

// A text that NormalizePaths took for a file specification may name an
// existing directory all the same ("ref.d", ".", "..", a link to a
// directory): it is that directory, whatever its last characters. One with
// wildcards in its last component always stays a file specification.
std::shared_ptr<HeldDirectory> HoldReferenceNamedAsDirectory(RunContext& run) {
  RunState& state = run.state;
  // Such a text left NormalizePaths unchanged: the typed pattern is the text.
  if (!EndsInFileSpecification(state.Params[0])) return nullptr;
  if (HasWildcardsInLastComponent(state.TypedRefPattern)) return nullptr;
  std::shared_ptr<HeldDirectory> directory =
      run.files.HoldDirectory(state.TypedRefPattern + '\\');
  if (directory) TakeReferenceAsDirectory(state);
  return directory;
}

void HoldReference(RunContext& run) {
  const RunState& state = run.state;
  run.reference = HoldReferenceNamedAsDirectory(run);
  if (!run.reference) run.reference = run.files.HoldDirectory(state.TypedRefPattern);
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

// A deletion directory that holds a "." must name a directory.
void RefuseDottedNonDirectory(RunContext& run) {
  if (!run.deletion && run.state.Params[1].find('.') != Text::npos) {
    ShowExtensionMessage(run.console);
  }
}

// Two runs at once in the same directories could each delete the other's
// last copies: the reference is shared, the deletion directory exclusive. A
// run that only lists shares both.
void LockDirectories(RunContext& run) {
  const DirectoryLock deletion_lock =
      ListsOnly(run.state) ? DirectoryLock::kShared : DirectoryLock::kExclusive;
  const bool locked = run.files.LockDirectory(*run.reference, DirectoryLock::kShared) &&
                      (!run.deletion || run.files.LockDirectory(*run.deletion, deletion_lock));
  if (!locked) {
    ShowMessage(run.console,
                "Erreur: un autre DupeZap travaille déjà dans ces répertoires.");
  }
}

}  // namespace

void CheckDirectories(RunContext& run) {
  HoldDeletion(run);
  RefuseDottedNonDirectory(run);
  HoldReference(run);
  if (run.deletion && run.deletion->identity() == run.reference->identity()) {
    ShowMessage(run.console,
                "Erreur: le répertoire d'effacement est le répertoire test.");
  }
  LockDirectories(run);
}
