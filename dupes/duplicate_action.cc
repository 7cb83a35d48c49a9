#include "dupes/duplicate_action.h"

DuplicateAction ActionOf(const RunContext& run) {
  if (ListsOnly(run.state)) return DuplicateAction::kList;
  return run.options.trash ? DuplicateAction::kTrash : DuplicateAction::kDelete;
}

Text QuestionOpening(DuplicateAction action) {
  return action == DuplicateAction::kTrash ? "Mettre à la corbeille " : "Effacer ";
}

Text SettledCountWords(DuplicateAction action) {
  switch (action) {
    case DuplicateAction::kList: return " doublon(s) trouvé(s).";
    case DuplicateAction::kTrash: return " fichier(s) mis à la corbeille.";
    case DuplicateAction::kDelete: break;
  }
  return " fichier(s) effacé(s).";
}

bool TakeAway(RunContext& run, std::string_view name) {
  if (ActionOf(run) != DuplicateAction::kTrash) return run.files.RemoveFile(*run.deletion, name);
  if (!run.trash) run.trash = run.files.OpenTrash(*run.deletion);
  run.files.MoveToTrash(*run.trash, *run.deletion, name);
  return true;
}
