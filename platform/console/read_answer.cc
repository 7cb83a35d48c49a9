#include "platform/console/read_answer.h"

#include <algorithm>

#include "platform/console/composed_text.h"
#include "platform/console/display_text.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool OnlyBlanksFrom(const Text& line, size_t position) {
  for (size_t i = position; i < line.size(); ++i) {
    if (!IsBlank(line[i])) return false;
  }
  return true;
}

// The length of the first character of `item` with the marks that take no
// column after it (combining marks that compose with nothing), which belong
// to it on the screen as they do in the line editor: "o" with a macron below
// is no "o".
size_t FirstCharacterWithItsMarks(std::string_view item) {
  size_t length = CharacterLength(item);
  while (length < item.size()) {
    const std::string_view next = item.substr(length, CharacterLength(item.substr(length)));
    if (CharacterWidth(next) != 0) break;
    length += next.size();
  }
  return length;
}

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

std::optional<Text> AnswerOfLine(const Text& typed) {
  // "o" and a combining accent are the one letter "ó", as a precomposed "ó"
  // is: not "o".
  const Text line = Composed(typed);
  size_t begin = 0;
  while (begin < line.size() && IsBlank(line[begin])) ++begin;
  size_t end;   // the item is [begin, end)
  size_t rest;  // what follows the item
  if (begin < line.size() && line[begin] == '"') {
    ++begin;
    end = std::min(line.find('"', begin), line.size());
    rest = std::min(end + 1, line.size());
  } else {
    end = std::min(line.find(',', begin), line.size());
    rest = end;
  }
  if (!OnlyBlanksFrom(line, rest)) return std::nullopt;
  if (end == begin) return Text(" ");
  const std::string_view item = std::string_view(line).substr(begin, end - begin);
  return Text(item.substr(0, FirstCharacterWithItsMarks(item)));
}

Text ReadAnswer(Console& console, const Text& question) {
  for (;;) {
    std::optional<Text> answer = AnswerOfLine(console.ReadLine(question));
    if (answer) return *answer;
    console.PrintLine("");
    console.PrintLine("Recommencer depuis le début");
  }
}

Text Console::Ask(const Text& question) {
  PrintLine(question);
  PlaceCursorAfterQuestion(*this, question);
  return ReadAnswer(*this, question);
}
