#include "main/confirmation_prompt.h"

#include "dupes/delete_duplicate.h"
#include "dupes/duplicate_check.h"
#include "platform/read_answer.h"
#include "platform/upper_case.h"

namespace {

// Puts the cursor right after the "?" of the question line just printed,
// wherever on the screen that line ended. When the "?" stands in the last
// column the cursor already stands where the answer goes; when the output is
// redirected the question is not on the screen and the cursor stays.
void PlaceCursorAfterQuestion(Console& console, size_t line_length) {
  if (console.OutputRedirected()) return;
  const size_t width = static_cast<size_t>(console.ScreenWidth());
  if (line_length % width == 0) return;
  const int column = static_cast<int>((line_length - 1) % width) + 2;
  console.MoveCursor(console.CursorRow() - 1, column);
}

Text AskQuestion(RunContext& run) {
  const Text question = "Effacer " + run.state.CurrentName + " (Oui/Non/Tout) ?";
  run.console.PrintLine(question);
  PlaceCursorAfterQuestion(run.console, question.size());
  run.state.Answer = ReadAnswer(run.console);
  return UpperCase(Text(1, run.state.Answer));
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
