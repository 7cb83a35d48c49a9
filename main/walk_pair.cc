/*
 * Turns a subdirectory's name into a pair of held, locked directories, and settles the files of
 * such a pair. EnterPair opens the reference side, then the deletion side, rules out the named
 * directories and takes the locks last; a refusal at any step lets go of the handles opened so
 * far. SettlePair then puts the pair into the shared run state, from which SettleFiles works.
 */
#include "main/walk_pair.h"

#include "dupes/reference_names.h"
#include "main/scan_loop.h"
#include "platform/files/dos_rules/dos_path.h"
#include "platform/shared/translation.h"

namespace {

// Why a subdirectory with a counterpart is not entered, as its line tells.
Text OtherMountWord() { return Tr(" [MONTAGE]"); }
Text UnreadableWord() { return Tr(" [ILLISIBLE]"); }
Text HeldWord() { return Tr(" [OCCUPÉ]"); }

void NotEntered(RunContext& run, const Text& shown, const Text& why, bool failure) {
  run.console.PrintLine(shown + why);
  if (failure) ++run.state.UnwalkedCount;
}

// The file system is asked about views only when the identities differ, as one directory can be
// reached through two views.
bool OneDirectory(RunContext& run, HeldDirectory& first, HeldDirectory& second) {
  return SameFile(first.identity(), second.identity()) ||
         run.files.OneDirectoryInViews(first, second);
}

// One of the two named directories, or a view of it, is never entered as a
// subdirectory: the deletion directory seen in the reference tree, the
// reference directory in the deletion tree; nor a pair that is one
// directory seen twice. The same rule as the checks' for the two named
// ones.
bool IsNamedDirectory(RunContext& run, HeldDirectory& reference, HeldDirectory& deletion,
                      const PairHandles& named) {
  return OneDirectory(run, deletion, *named.reference) ||
         OneDirectory(run, reference, *named.deletion) || OneDirectory(run, reference, deletion);
}

}  // namespace

// A prefix ending in "/" gives '/'; any other, the empty one included, gives a backslash.
char SeparatorOf(const Text& prefix) {
  return !prefix.empty() && prefix.back() == '/' ? '/' : '\\';
}

std::optional<PairHandles> EnterPair(
    RunContext& run, const PairHandles& parent, std::string_view name, const Text& shown,
    const PairHandles& named, const std::function<bool(const FileIdentity&)>& held_for_deletion) {
  // The reference side may lie on another mount, hence false here and true for the deletion side
  // below.
  OpenedSubdirectory reference = run.files.OpenSubdirectory(*parent.reference, name, false);
  if (reference.outcome == SubdirectoryOutcome::kNone) return std::nullopt;
  if (reference.outcome != SubdirectoryOutcome::kOpened) {
    NotEntered(run, shown, UnreadableWord(), true);
    return std::nullopt;
  }
  OpenedSubdirectory deletion = run.files.OpenSubdirectory(*parent.deletion, name, true);
  switch (deletion.outcome) {
    case SubdirectoryOutcome::kNone: return std::nullopt;
    case SubdirectoryOutcome::kOtherMount:
      NotEntered(run, shown, OtherMountWord(), false);
      return std::nullopt;
    case SubdirectoryOutcome::kUnreadable:
      NotEntered(run, shown, UnreadableWord(), true);
      return std::nullopt;
    case SubdirectoryOutcome::kOpened: break;
  }
  // Comes before the locks: a pair that is one directory seen twice could otherwise ask for a
  // shared and then an exclusive lock on the same directory.
  if (IsNamedDirectory(run, *reference.directory, *deletion.directory, named)) {
    return std::nullopt;
  }
  const DirectoryLock deletion_lock =
      ListsOnly(run.state) ? DirectoryLock::kShared : DirectoryLock::kExclusive;
  LockOutcome locked =
      held_for_deletion(reference.directory->identity())
          ? LockOutcome::kLocked
          : run.files.LockSubdirectory(*reference.directory, DirectoryLock::kShared);
  // Asked for only once the reference side is locked, so that `locked` keeps the first refusal and
  // the line below gives its reason.
  if (locked == LockOutcome::kLocked) {
    locked = run.files.LockSubdirectory(*deletion.directory, deletion_lock);
  }
  if (locked != LockOutcome::kLocked) {
    NotEntered(run, shown, locked == LockOutcome::kHeld ? HeldWord() : UnreadableWord(), true);
    return std::nullopt;
  }
  return PairHandles{std::move(reference.directory), std::move(deletion.directory)};
}

void SettlePair(RunContext& run, const PairHandles& pair, const Text& shown, bool top,
                NameQueue& subdirectories) {
  run.reference = pair.reference;
  run.deletion = pair.deletion;
  run.state.DelPrefix = shown;
  // What the run remembers of the previous pair must go first: the same name in another directory
  // is another file.
  if (!top) {
    run.trash.reset();
    run.compared_name.clear();
    run.uncertain_name.clear();
    run.compared = ContentComparison{};
    run.references = ReferenceNames{};
    const std::unique_ptr<Listing> listing =
        run.files.List(pair.reference, ListedNamesOf(run.state.TypedRefPattern));
    ReadReferenceListing(run.references, *listing);
  }
  SettleFiles(run, &subdirectories);
  // Dropped before the walk goes deeper, so that the names of the pairs above do not pile up.
  run.references = ReferenceNames{};
  subdirectories.Close();
}
