#include "main/summary.h"

#include "dupes/duplicate_action.h"
#include "platform/console/number_text.h"
#include "state/run_end.h"

int PrintSummary(RunContext& run) {
  const RunState& state = run.state;
  const DuplicateAction action = ActionOf(run);
  const int64_t settled = SettledCount(state, action);
  if (state.ErrorCount > 0) run.console.PrintLine(NumberText(state.ErrorCount) + " erreur(s)!");
  if (settled == 0) {
    // "Ancun" is the program's own spelling, pinned by the tests: not a typo to fix.
    run.console.PrintLine("       Ancun doublon trouvé de " + state.RefPattern + " dans " +
                          state.DelPattern);
  } else {
    // Six blanks and the number's own leading blank.
    run.console.PrintLine("      " + NumberText(settled) + SettledCountWords(action));
  }
  // Six blanks and the number's own leading blank, as above.
  if (state.DifferentCount > 0) {
    run.console.PrintLine("      " + NumberText(state.DifferentCount) +
                          " fichier(s) gardé(s) : contenu différent.");
  }
  if (state.UncomparedCount > 0) {
    run.console.PrintLine("      " + NumberText(state.UncomparedCount) +
                          " fichier(s) non comparé(s).");
  }
  if (state.UncertainCount > 0) {
    run.console.PrintLine("      " + NumberText(state.UncertainCount) +
                          " fichier(s) gardé(s) : vue incertaine.");
  }
  // As rm, a run that could not do all it was asked ends with 1.
  const bool failed = state.ErrorCount > 0 || state.UncomparedCount > 0 ||
                      state.UnwalkedCount > 0 || state.UncertainCount > 0;
  return failed ? kExitFailure : kExitSuccess;
}
