#include "main/summary.h"

#include "dupes/duplicate_action.h"
#include "platform/console/number_text.h"
#include "platform/shared/translation.h"
#include "state/run_end.h"

namespace {

// A count as the plural forms take it; counts are never negative.
uint64_t Count(int64_t count) { return static_cast<uint64_t>(count); }

}  // namespace

int PrintSummary(RunContext& run) {
  const RunState& state = run.state;
  const DuplicateAction action = ActionOf(run);
  const int64_t settled = SettledCount(state, action);
  if (state.ErrorCount > 0) {
    run.console.PrintLine(NumberText(state.ErrorCount) +
                          TrPlural(" erreur(s)!", " erreur(s)!", Count(state.ErrorCount)));
  }
  if (settled == 0) {
    // "Ancun" is the program's own spelling, pinned by the tests: not a typo to fix.
    run.console.PrintLine(Filled(Tr("       Ancun doublon trouvé de %s dans %s"),
                                 {state.RefPattern, state.DelPattern}));
  } else {
    // Six blanks and the number's own leading blank.
    run.console.PrintLine("      " + NumberText(settled) + SettledCountWords(action, settled));
  }
  // Six blanks and the number's own leading blank, as above.
  if (state.DifferentCount > 0) {
    run.console.PrintLine("      " + NumberText(state.DifferentCount) +
                          TrPlural(" fichier(s) gardé(s) : contenu différent.",
                                   " fichier(s) gardé(s) : contenu différent.",
                                   Count(state.DifferentCount)));
  }
  if (state.UncomparedCount > 0) {
    run.console.PrintLine("      " + NumberText(state.UncomparedCount) +
                          TrPlural(" fichier(s) non comparé(s).", " fichier(s) non comparé(s).",
                                   Count(state.UncomparedCount)));
  }
  if (state.UncertainCount > 0) {
    run.console.PrintLine("      " + NumberText(state.UncertainCount) +
                          TrPlural(" fichier(s) gardé(s) : vue incertaine.",
                                   " fichier(s) gardé(s) : vue incertaine.",
                                   Count(state.UncertainCount)));
  }
  // As rm, a run that could not do all it was asked ends with 1.
  const bool failed = state.ErrorCount > 0 || state.UncomparedCount > 0 ||
                      state.UnwalkedCount > 0 || state.UncertainCount > 0;
  return failed ? kExitFailure : kExitSuccess;
}
