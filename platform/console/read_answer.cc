#include "platform/console/read_answer.h"

#include <algorithm>

#include "platform/console/composed_text.h"
#include "platform/console/display_text.h"
#include "platform/shared/translation.h"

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
    console.PrintLine(Tr("Recommencer depuis le début"));
  }
}
