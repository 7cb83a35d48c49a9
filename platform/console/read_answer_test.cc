#include "platform/console/read_answer.h"

#include <gtest/gtest.h>

#include "platform/console/doubles/scripted_console.h"

namespace {

TEST(AnswerOfLine, TakesTheFirstCharacterOfTheOnlyItem) {
  const std::vector<std::pair<Text, std::optional<Text>>> cases = {
      {"o", "o"},
      {"oui", "o"},
      {"  \tn", "n"},
      {"", " "},
      {"   ", " "},
      {"x", "x"},
      {"t  ", "t"},
      {"\"tout\"", "t"},
      {"\"\"", " "},
      {"\"o\"", "o"},
      {" \"n,x\"  ", "n"},
      {"o,n", std::nullopt},
      {"o,", std::nullopt},
      {",", std::nullopt},
      {"\"o\" x", std::nullopt},
      // The first character whatever its length in bytes.
      {"º", "º"},
      {"ôui", "ô"},
      {"€uro", "€"},
      {"日本", "日"},
      {"😀 ", "😀"},
      {"\"œuvre\"", "œ"},
      // A byte that is not part of valid UTF-8 is a character of its own.
      {"\xA7"
       "a",
       "\xA7"},
      {"\xC3", "\xC3"},
      {"\xE2\x82"
       "x",
       "\xE2"},
      // A letter and its combining accents are the letter they compose, as
      // typed precomposed: "o" and an acute accent are "ó", no "o".
      {"o\u0301", "ó"},
      {"o\u0301ui", "ó"},
      {"  n\u0303on", "ñ"},
      {"\"o\u0308\"", "ö"},
      {"t\u0323", "\u1E6D"},
      {"\u212B", "Å"},
      {"e\u0301\u0301", "é\u0301"},  // a second accent stays with it
      // Marks that compose with nothing stay with the character before them.
      {"o\u0331ui", "o\u0331"},
      {"x\u20DD", "x\u20DD"},
      {"\u0301o", "\u0301"},
      {"o\u0301,n", std::nullopt},
  };
  for (const auto& [line, answer] : cases) EXPECT_EQ(AnswerOfLine(line), answer) << line;
}

TEST(ReadAnswer, AsksForTheLineAgainAfterTwoItems) {
  ScriptedConsole console(80, 25, true, true);
  console.AddInput("o,n");
  console.AddInput("n");
  EXPECT_EQ(ReadAnswer(console, "q ?"), "n");
  EXPECT_EQ(console.output(), "o,n\n\nRecommencer depuis le début\nn\n");
  // The line typed again still answers the question.
  EXPECT_EQ(console.questions(), (std::vector<Text>{"q ?", "q ?"}));
}

// The question's line, then the cursor right after its last character
// wherever on the screen that line ended: in place already when the line
// ends in the last column, left alone when the output is redirected.
TEST(ConsoleAsk, ReadsTheAnswerRightAfterTheQuestion) {
  struct Case {
    int width;
    bool output_redirected;
    Text question;
    std::vector<std::pair<int, int>> moves;
  };
  const std::vector<Case> cases = {
      {40, false, "abc ?", {{1, 6}}},
      {40, false, std::string(39, 'q'), {{1, 40}}},
      {40, false, std::string(40, 'q'), {}},
      {40, false, std::string(41, 'q'), {{2, 2}}},
      {40, false, std::string(38, 'q') + "日", {}},
      {40, false, std::string(39, 'q') + "日", {{2, 3}}},
      {40, true, "abc ?", {}},
  };
  for (const Case& c : cases) {
    ScriptedConsole console(c.width, 25, c.output_redirected);
    console.AddInput(" oui");
    EXPECT_EQ(console.Ask(c.question), "o") << c.question;
    EXPECT_EQ(console.cursor_moves(), c.moves) << c.question;
    EXPECT_EQ(console.questions(), std::vector<Text>{c.question});
    EXPECT_EQ(console.OutputLines(), (std::vector<Text>{c.question, " oui"}));
  }
}

}  // namespace
