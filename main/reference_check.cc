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

// The deletion directory is first read by the scan, after the banner: a
// failure to resolve it is kept and raised there, before anything is deleted.
void HoldDeletion(RunContext& run) {
  try {
    run.deletion = run.files.HoldDirectory(run.state.TypedDelPattern);
  } catch (const DosError& failure) {
    run.deletion_failure = failure.number();
  }
}

// A deletion directory that holds a "." must name a directory. A malformed
// path or one on an unknown drive names none; after any other failure it is
// not known, and the failure is told instead.
void RefuseDottedNonDirectory(RunContext& run) {
  const bool names_none = run.deletion_failure == 0 || run.deletion_failure == kBadFileName ||
                          run.deletion_failure == kDeviceUnavailable;
  if (!run.deletion && names_none && run.state.Params[1].find('.') != Text::npos) {
    ShowExtensionMessage(run.console);
  }
}

// A failure to lock the deletion directory, but for another holder's lock,
// is one of the deletion directory: kept for the scan, like the others.
bool LockDeletion(RunContext& run, DirectoryLock lock) {
  try {
    return run.files.LockDirectory(*run.deletion, lock);
  } catch (const DosError& failure) {
    run.deletion_failure = failure.number();
    return true;
  }
}

// Two runs at once in the same directories could each delete the other's
// last copies: the reference is shared, the deletion directory exclusive. A
// run that only lists shares both.
void LockDirectories(RunContext& run) {
  const DirectoryLock deletion_lock =
      ListsOnly(run.state) ? DirectoryLock::kShared : DirectoryLock::kExclusive;
  const bool locked = run.files.LockDirectory(*run.reference, DirectoryLock::kShared) &&
                      (!run.deletion || LockDeletion(run, deletion_lock));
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
  // The same directory seen twice, through a link, a bind mount or the two
  // views of an overlay, is refused whatever the devices say.
  if (run.deletion && SameFile(run.deletion->identity(), run.reference->identity())) {
    ShowMessage(run.console,
                "Erreur: le répertoire d'effacement est le répertoire test.");
  }
  LockDirectories(run);
}
