#include "platform/shared/translation.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

// Without a language chosen (the C locale), every text is its French self.
TEST(Translation, WithoutALanguageTheTextsAreTheirOwn) {
  EXPECT_EQ(Tr("Effacer "), "Effacer ");
  EXPECT_EQ(TrPlural(" fichier(s) effacé(s).", " fichier(s) effacé(s).", 1),
            " fichier(s) effacé(s).");
  EXPECT_EQ(TrPlural(" fichier(s) effacé(s).", " fichier(s) effacé(s).", 2),
            " fichier(s) effacé(s).");
  EXPECT_EQ(TrIn("answer: yes", "O"), "O");
}

// The values go in as they are, a "%s" or "%%" of theirs included.
TEST(Translation, FilledPutsTheValuesInTurn) {
  const std::vector<std::tuple<Text, std::vector<Text>, Text>> cases = {
      {"de %s dans %s", {"REF\\*.*", "D\\"}, "de REF\\*.* dans D\\"},
      {"%s found in %s", {"a%sb", "100%%"}, "a%sb found in 100%%"},
      {"100%% %s", {"x"}, "100% x"},
      {"%s and %s", {"one"}, "one and %s"},
      {"no value", {"x"}, "no value"},
      {"%", {}, "%"},
      {"%d %s", {"x"}, "%d x"},
  };
  for (const auto& [pattern, values, filled] : cases) {
    Text got;
    switch (values.size()) {
      case 0: got = Filled(pattern, {}); break;
      case 1: got = Filled(pattern, {values[0]}); break;
      default: got = Filled(pattern, {values[0], values[1]}); break;
    }
    EXPECT_EQ(got, filled) << pattern;
  }
}
