#include "main/confirmation_prompt.h"

#include "dupes/delete_duplicate.h"
#include "dupes/duplicate_action.h"
#include "dupes/duplicate_check.h"
#include "platform/console/read_answer.h"
#include "platform/console/upper_case.h"

namespace {

// Puts the cursor right after the "?" of the question line just printed,
// wherever on the screen that line ended, counting each character's columns
// as the terminal shows it. When the "?" stands in the last column the cursor
// already stands where the answer goes; when the output is redirected the
// question is not on the screen and the cursor stays.
void PlaceCursorAfterQuestion(Console& console, const Text& question) {
  if (console.OutputRedirected()) return;
  const int columns = console.ColumnsOnLastRow(question);
  if (columns == console.ScreenWidth()) return;
  console.MoveCursor(console.CursorRow() - 1, columns + 1);
}

Text AskQuestion(RunContext& run) {
  const Text question =
      QuestionOpening(ActionOf(run)) + run.state.CurrentName + " (Oui/Non/Tout) ?";
  run.console.PrintLine(question);
  PlaceCursorAfterQuestion(run.console, question);
  run.state.Answer = ReadAnswer(run.console, question);
  return UpperCase(run.state.Answer);
}

}  // namespace

// Each question is put only about a duplicate that still stands beside its
// reference copy; DeleteDuplicate checks again once the answer is in.
void ConfirmAndDelete(RunContext& run) {
  for (;;) {
    if (CheckDuplicate(run, CurrentBareName(run.state)) == FileState::kNone) return;
    const Text answer = AskQuestion(run);
    if (answer == "O") {
      DeleteDuplicate(run);
      return;
    }
    if (answer == "N") return;
    if (answer == "T") {
      run.state.Params[2] = "/Y";
      DeleteDuplicate(run);
      return;
    }
  }
}
