// The one call that every console shares: putting a question and reading its
// answer, built on the calls of the interface.
#include "platform/console/console.h"

#include "platform/console/read_answer.h"

namespace {

// Puts the cursor right after the last character of the question line just
// printed, wherever on the screen that line ended, counting each character's
// columns as the terminal shows it. When the line ends in the last column the
// cursor already stands where the answer goes; when the output is redirected
// the question is not on the screen and the cursor stays.
void PlaceCursorAfterQuestion(Console& console, const Text& question) {
  if (console.OutputRedirected()) return;
  const int columns = console.ColumnsOnLastRow(question);
  if (columns == console.ScreenWidth()) return;
  console.MoveCursor(console.CursorRow() - 1, columns + 1);
}

}  // namespace

Text Console::Ask(const Text& question) {
  PrintLine(question);
  PlaceCursorAfterQuestion(*this, question);
  return ReadAnswer(*this, question);
}
