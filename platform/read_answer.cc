/*
 * Gets a one-character answer from a typed line that must hold a single item, bare or in quotes,
 * and asks again until one does.
 */
#include "platform/read_answer.h"

#include <algorithm>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool OnlyBlanksFrom(const Text& line, size_t position) {
  for (size_t i = position; i < line.size(); ++i) {
    if (!IsBlank(line[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<char> AnswerOfLine(const Text& line) {
  size_t begin = 0;
  while (begin < line.size() && IsBlank(line[begin])) ++begin;
  size_t end;   // the item is [begin, end)
  size_t rest;  // what follows the item
  if (begin < line.size() && line[begin] == '"') {
    ++begin;
    // Without a closing quote, find gives npos and the item runs to the line's end.
    end = std::min(line.find('"', begin), line.size());
    rest = std::min(end + 1, line.size());
  } else {
    end = std::min(line.find(',', begin), line.size());
    // The comma stays in the rest, so "o," is refused like "o,n".
    rest = end;
  }
  if (!OnlyBlanksFrom(line, rest)) return std::nullopt;
  return end > begin ? line[begin] : ' ';
}

char ReadAnswer(Console& console) {
  for (;;) {
    std::optional<char> answer = AnswerOfLine(console.ReadLine());
    if (answer) return *answer;
    console.PrintLine("");
    console.PrintLine("Recommencer depuis le d\x82" "but");
  }
}
