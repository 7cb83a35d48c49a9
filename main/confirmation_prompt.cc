#include "main/confirmation_prompt.h"

#include "dupes/duplicate_action.h"
#include "dupes/duplicate_check.h"
#include "platform/console/upper_case.h"
#include "platform/shared/translation.h"

namespace {

Text AskQuestion(RunContext& run) {
  const Text question =
      QuestionOpening(ActionOf(run)) + run.state.CurrentName + Tr(" (Oui/Non/Tout) ?");
  run.state.Answer = run.console.Ask(question);
  return UpperCase(run.state.Answer);
}

}  // namespace

// Each question is put only about a duplicate that still stands beside its
// reference copy; the action checks again once the answer is in.
void ConfirmAndAct(RunContext& run) {
  for (;;) {
    if (CheckDuplicate(run, CurrentBareName(run.state)) == FileState::kNone) return;
    const Text answer = AskQuestion(run);
    if (answer == TrIn("answer: yes", "O")) {
      ActOnDuplicate(run);
      return;
    }
    if (answer == TrIn("answer: no", "N")) return;
    if (answer == TrIn("answer: all", "T")) {
      run.state.Params[2] = "/Y";
      ActOnDuplicate(run);
      return;
    }
  }
}
