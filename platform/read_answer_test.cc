/*
 * Checks which lines count as one item and what character each gives, then that a refused line is
 * asked for again.
 */
#include "platform/read_answer.h"

#include <gtest/gtest.h>

#include "platform/scripted_console.h"

namespace {

TEST(AnswerOfLine, TakesTheFirstCharacterOfTheOnlyItem) {
  // Blank lines and empty quotes answer with a space; a comma refuses the line unless it is
  // quoted, as does text after the closing quote.
  const std::vector<std::pair<Text, std::optional<char>>> cases = {
      {"o", 'o'},       {"oui", 'o'},     {"  \tn", 'n'},   {"", ' '},
      {"   ", ' '},     {"x", 'x'},       {"t  ", 't'},     {"\"tout\"", 't'},
      {"\"\"", ' '},    {"\"o", 'o'},     {" \"n,x\"  ", 'n'}, {"o,n", std::nullopt},
      {"o,", std::nullopt}, {",", std::nullopt}, {"\"o\" x", std::nullopt},
      {"\xA7", '\xA7'},
  };
  for (const auto& [line, answer] : cases) EXPECT_EQ(AnswerOfLine(line), answer) << line;
}

TEST(ReadAnswer, AsksForTheLineAgainAfterTwoItems) {
  ScriptedConsole console(80, 25, true, true);
  console.AddInput("o,n");
  console.AddInput("n");
  EXPECT_EQ(ReadAnswer(console), 'n');
  EXPECT_EQ(console.output(), "o,n\n\nRecommencer depuis le d\x82" "but\nn\n");
}

}  // namespace
