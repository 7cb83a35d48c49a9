#include "main/summary.h"

#include "cmdline/run_end.h"
#include "platform/console/number_text.h"

int PrintSummary(RunContext& run) {
  const RunState& state = run.state;
  if (state.ErrorCount > 0) run.console.PrintLine(NumberText(state.ErrorCount) + " erreur(s)!");
  if (ListsOnly(state) && state.ListedCount > 0) {
    // Six blanks and the number's own leading blank, as for deleted files.
    run.console.PrintLine("      " + NumberText(state.ListedCount) + " doublon(s) trouvé(s).");
  } else if (state.DeletedCount == 0) {
    run.console.PrintLine("       Ancun doublon trouvé de " + state.RefPattern + " dans " +
                          state.DelPattern);
  } else {
    run.console.PrintLine("      " + NumberText(state.DeletedCount) +
                          " fichier(s) effacé(s).");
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
  // As rm, a run that could not do all it was asked ends with 1.
  return state.ErrorCount > 0 || state.UncomparedCount > 0 ? kExitFailure : kExitSuccess;
}
