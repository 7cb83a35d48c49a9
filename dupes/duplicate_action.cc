/*
 * Carries a duplicate to the action the run calls for, and supplies the matching words and count.
 * ActionOf derives the choice afresh from the state and options at each call. Deletions and moves
 * into the trash go out to DeleteDuplicate, which comes back through TakeAway for the removal
 * itself.
 */
#include "dupes/duplicate_action.h"

#include "dupes/delete_duplicate.h"
#include "dupes/duplicate_check.h"
#include "dupes/settled_path.h"
#include "platform/shared/translation.h"

namespace {

// The same check as before a deletion: a duplicate that a run with /Y would
// pass over is not listed.
void ListDuplicate(RunContext& run) {
  // A read-only duplicate passes this test and is listed, whereas DeleteDuplicate ends with
  // kPathFileAccessError for it.
  if (CheckDuplicate(run, CurrentBareName(run.state)) == FileState::kNone) return;
  ShowListed(run);
  ++run.state.ListedCount;
}

}  // namespace

DuplicateAction ActionOf(const RunContext& run) {
  if (ListsOnly(run.state)) return DuplicateAction::kList;
  return run.options.trash ? DuplicateAction::kTrash : DuplicateAction::kDelete;
}

bool AsksBeforeActing(const RunContext& run) {
  return ActionOf(run) != DuplicateAction::kList && !DeletesWithoutAsking(run.state);
}

void ActOnDuplicate(RunContext& run) {
  if (ActionOf(run) == DuplicateAction::kList) {
    ListDuplicate(run);
  } else {
    DeleteDuplicate(run);
  }
}

Text QuestionOpening(DuplicateAction action) {
  return action == DuplicateAction::kTrash ? Tr("Mettre à la corbeille ") : Tr("Effacer ");
}

Text SettledCountWords(DuplicateAction action, int64_t count) {
  const auto n = static_cast<uint64_t>(count);
  switch (action) {
    case DuplicateAction::kList:
      return TrPlural(" doublon(s) trouvé(s).", " doublon(s) trouvé(s).", n);
    case DuplicateAction::kTrash:
      return TrPlural(" fichier(s) mis à la corbeille.", " fichier(s) mis à la corbeille.", n);
    case DuplicateAction::kDelete: break;
  }
  // kDelete leaves the switch by its break, so its words are also the function's closing return.
  return TrPlural(" fichier(s) effacé(s).", " fichier(s) effacé(s).", n);
}

int64_t SettledCount(const RunState& state, DuplicateAction action) {
  // Files moved into the trash share DeletedCount, since DeleteDuplicate adds to it after either
  // kind of removal.
  return action == DuplicateAction::kList ? state.ListedCount : state.DeletedCount;
}

bool TakeAway(RunContext& run, std::string_view name) {
  if (ActionOf(run) != DuplicateAction::kTrash) return run.files.RemoveFile(*run.deletion, name);
  // The opened trash stays in run, so later moves reuse it.
  if (!run.trash) run.trash = run.files.OpenTrash(*run.deletion);
  run.files.MoveToTrash(*run.trash, *run.deletion, name);
  return true;
}
