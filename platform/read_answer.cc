#include "platform/read_answer.h"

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
  size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  size_t item_begin = start;
  size_t rest;
  if (start < line.size() && line[start] == '"') {
    item_begin = start + 1;
    size_t close = line.find('"', item_begin);
    rest = close == Text::npos ? line.size() : close + 1;
    if (close == Text::npos) close = line.size();
    if (!OnlyBlanksFrom(line, rest)) return std::nullopt;
    return close > item_begin ? line[item_begin] : ' ';
  }
  rest = line.find(',', item_begin);
  if (rest == Text::npos) rest = line.size();
  if (!OnlyBlanksFrom(line, rest)) return std::nullopt;
  return rest > item_begin ? line[item_begin] : ' ';
}

char ReadAnswer(Console& console) {
  for (;;) {
    std::optional<char> answer = AnswerOfLine(console.ReadLine());
    if (answer) return *answer;
    console.PrintLine("");
    console.PrintLine("Recommencer depuis le d\x82" "but");
  }
}
