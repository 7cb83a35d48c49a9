#include "cmdline/normalize_paths.h"

#include <array>
#include <memory>
#include <string_view>

#include "cmdline/show_message.h"
#include "dupes/reference_names.h"
#include "platform/files/dos_rules/dos_path.h"
#include "platform/files/dos_rules/wildcard_match.h"
#include "platform/shared/dos_error.h"
#include "platform/shared/translation.h"
#include "platform/shared/utf8_char.h"

namespace {

bool EndsInSeparator(const Text& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

// Where the last four characters of a UTF-8 text start (a byte that is no
// part of a character counts as one).
size_t LastFourCharacters(std::string_view text) {
  std::array<size_t, 4> starts{};
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += FirstUtf8Char(text.substr(at)).length) {
    starts[count++ % starts.size()] = at;
  }
  return count < starts.size() ? 0 : starts[count % starts.size()];
}

// A reference whose last four characters hold neither "." nor "*" names a
// bare directory; otherwise it ends in a file specification.
bool IsBareDirectory(const Text& reference) {
  return reference.find_first_of(".*", LastFourCharacters(reference)) == Text::npos;
}

bool IsBareDrive(const Text& path) { return path.size() == 2 && path[1] == ':'; }

void AppendEveryFile(Text& directory) {
  if (!EndsInSeparator(directory)) directory += '\\';
  directory += "*.*";
}

void NormalizeReference(Text& pattern) {
  if (IsBareDirectory(pattern)) AppendEveryFile(pattern);
}

// Gives the prefix; the pattern gets "*.*" behind it.
Text NormalizeDeletion(Text& pattern) {
  if (!IsBareDrive(pattern) && !EndsInSeparator(pattern)) pattern += '\\';
  Text prefix = pattern;
  pattern += "*.*";
  return prefix;
}

}  // namespace

void NormalizePaths(RunState& state) {
  state.TypedRefPattern = state.TypedParams[0];
  state.TypedDelPattern = state.TypedParams[1];
  NormalizeReference(state.RefPattern);
  NormalizeReference(state.TypedRefPattern);
  state.DelPrefix = NormalizeDeletion(state.DelPattern);
  NormalizeDeletion(state.TypedDelPattern);
}

bool EndsInFileSpecification(const Text& text) { return !IsBareDirectory(text); }

void TakeReferenceAsDirectory(RunState& state) {
  AppendEveryFile(state.RefPattern);
  AppendEveryFile(state.TypedRefPattern);
}

namespace {

[[noreturn]] void ShowExtensionMessage(Console& console) {
  ShowMessage(console, Tr("Erreur: ne spécifiez pas d'extensions pour le 2e répertoire."));
}

// A text that cannot be split is left to the file services, which raise its
// error where they are first asked about it.
bool HasWildcardsInLastComponent(const Text& text) {
  try {
    return HasWildcards(ParseDosPath(text).last);
  } catch (const DosError&) {
    return false;
  }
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
  std::shared_ptr<HeldDirectory> directory = run.files.HoldDirectory(state.TypedRefPattern + '\\');
  if (directory) TakeReferenceAsDirectory(state);
  return directory;
}

void HoldReference(RunContext& run) {
  const RunState& state = run.state;
  run.reference = HoldReferenceNamedAsDirectory(run);
  if (!run.reference) run.reference = run.files.HoldDirectory(state.TypedRefPattern);
  // The one reading of the reference listing, which the lookups then use.
  if (run.reference) {
    const std::unique_ptr<Listing> listing =
        run.files.List(run.reference, ListedNamesOf(state.TypedRefPattern));
    ReadReferenceListing(run.references, *listing);
  }
  // A tree's reference may hold its files in subdirectories alone: with
  // --recursive only the directory itself must stand.
  const bool lists_nothing = !run.options.recursive && run.references.NameCache.size() == 0;
  if (!run.reference || lists_nothing) {
    ShowMessage(run.console, Tr("Erreur: chemin introuvable - ") + state.RefPattern);
  }
}

// The deletion directory is first read by the scan, after the banner: a
// failure to resolve it is kept and raised there, before anything is deleted.
void HoldDeletion(RunContext& run) {
  try {
    run.deletion = run.files.HoldDirectory(run.state.TypedDelPattern);
  } catch (const DosError& failure) {
    run.deletion_failure = failure;
  }
}

// A deletion directory that holds a "." must name a directory. A malformed
// path or one on an unknown drive names none; after any other failure it is
// not known, and the failure is told instead.
void RefuseDottedNonDirectory(RunContext& run) {
  const std::optional<DosError>& failure = run.deletion_failure;
  const bool names_none =
      !failure || failure->number() == kBadFileName || failure->number() == kDeviceUnavailable;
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
    run.deletion_failure = failure;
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
    ShowMessage(run.console, Tr("Erreur: un autre DupeZap travaille déjà dans ces répertoires."));
  }
}

}  // namespace

void ReadTypedPaths(RunContext& run) {
  RunState& state = run.state;
  // A "." is refused only once it is known not to name a directory.
  if (state.Params[1].find('*') != Text::npos) ShowExtensionMessage(run.console);
  state.RefPattern = state.Params[0];
  state.DelPattern = state.Params[1];
  NormalizePaths(state);
  HoldDeletion(run);
  RefuseDottedNonDirectory(run);
  HoldReference(run);
  // The same directory seen twice, through a link, a bind mount or the two
  // views of an overlay (its merged directory and the layer's one that it
  // is), is refused whatever the devices say.
  if (run.deletion && (SameFile(run.deletion->identity(), run.reference->identity()) ||
                       run.files.OneDirectoryInViews(*run.deletion, *run.reference))) {
    ShowMessage(run.console, Tr("Erreur: le répertoire d'effacement est le répertoire test."));
  }
  LockDirectories(run);
}
